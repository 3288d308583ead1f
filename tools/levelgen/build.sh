#!/usr/bin/env bash
# Regenerates every level of the game from content/levels/:
#   tools/levelgen/build.sh          writes assets/Prefabs/Stage/*, assets/Sprites/Fill/*,
#                                    assets/RenderTextures/* and assets/Sprites/Targets/*
#   tools/levelgen/build.sh --check  writes nothing; exits 1 if a level breaks a placement rule
#                                    or a committed file differs from what the descriptions make
# Builds the target renderer (CMake target targetgen) first, in $LEVELGEN_BUILD (by default
# build/levelgen; the pictures come out the same from any build type). Needs python3 (standard
# library only) and the build tools.
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${LEVELGEN_BUILD:-$root/build/levelgen}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRAPBEAT_TESTS=OFF -DSCRAPBEAT_BENCH=OFF >/dev/null
fi
if ! log="$(cmake --build "$build" --target targetgen 2>&1)"; then
  echo "$log" >&2
  exit 1
fi
export PYTHONPATH="$root"
exec python3 -m tools.levelgen.levelgen --targetgen "$build/tools/targets/targetgen" "$@"
