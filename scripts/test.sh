#!/usr/bin/env bash
# Builds the sanitizer preset and the optimised preset and runs every test in both, so that no test
# depends on the build type.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
for preset in debug release; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset"
done
