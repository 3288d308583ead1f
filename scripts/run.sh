#!/usr/bin/env bash
# Builds the optimised preset and starts the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target scrapbeat
exec build/release/app/scrapbeat "$@"
