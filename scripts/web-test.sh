#!/usr/bin/env bash
# The web build's tests: builds the page and the node build (scripts/web.sh --build), runs the
# runtime's core, assets and renderer tests built for WebAssembly under node, plays the page in
# headless Chromium with touch events, and compares the node build's autoplay of all nine stages with
# the optimised native build's (dump and last frame).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh
stage "web: build" scripts/web.sh --build
# The runtime's core, assets and renderer tests (the golden images, the WebAssembly SIMD kernels
# against the scalar ones) as WebAssembly under node.
stage "web: configure runtime tests" cmake --preset web-tests >/dev/null
stage "web: build runtime tests" cmake --build --preset web-tests -j "${JOBS:-$(nproc)}"
stage "web: runtime tests under node" ctest --preset web-tests
need=()
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi
stage "web: npm ci" bash -c "cd tests/web && npm ci --no-audit --no-fund --loglevel=error"
stage "web: site packages" env PYTHONPATH=. python3 tests/web/test_sitepack.py
stage "web: the page in Chromium" node tests/web/browser.test.mjs build/web/site build/web
cmake --preset release >/dev/null
stage "web: native build for the comparison" cmake --build --preset release -j "$(nproc)" --target scrapbeat
stage "web: same seed, one run slowed" python3 tests/web/same_seed.py build/web/app/scrapbeat_node.js
stage "web: node against native" python3 tests/web/compare_autoplay.py build/release/app/scrapbeat \
  build/web/app/scrapbeat_node.js
[ -n "${STAGE_NESTED:-}" ] || stage_summary
