#!/usr/bin/env bash
# Builds the sanitizer preset and the optimised preset and runs every test in both, so that no test
# depends on the build type. Each step's time is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh
scripts/deps.sh
for preset in debug release; do
  stage "$preset: configure" cmake --preset "$preset"
  stage "$preset: build" cmake --build --preset "$preset" -j "$(nproc)"
  # Two tests a CPU: the end-to-end runs wait on their child processes part of the time.
  stage "$preset: test" ctest --preset "$preset" -j "$(($(nproc) * 2))"
done
[ -n "${STAGE_NESTED:-}" ] || stage_summary
