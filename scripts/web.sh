#!/usr/bin/env bash
# Builds the game for the browser into build/web/site/ and serves it on 127.0.0.1.
#   scripts/web.sh [PORT]    build, then serve on PORT (default 8080) and print the address
#   scripts/web.sh --build   build only (also the node build, build/web/app/scrapbeat_node.js)
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
build_only=0
case "${1:-}" in
  --build) build_only=1 ;;
  "") ;;
  *[!0-9]* | ?????? | 0*)
    echo "usage: scripts/web.sh [PORT | --build]" >&2
    exit 2
    ;;
  *) port=$1 ;;
esac

packages=(emscripten cmake ninja-build ccache pkg-config dpkg-dev python3
  nlohmann-json3-dev libglm-dev libstb-dev libhwy-dev googletest librsvg2-bin)
scripts/install-packages.sh --no-install-recommends "${packages[@]}"
export NODE_PATH=/usr/share/nodejs

scripts/web-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
[ "$build_only" -eq 1 ] && exit 0
exec python3 tools/sitepack/serve.py build/web/site "$port"
