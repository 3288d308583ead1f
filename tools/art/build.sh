#!/usr/bin/env bash
# Regenerates every sprite of the game from content/art/draw:
#   tools/art/build.sh          rewrites content/art/svg/**, assets/Sprites/**,
#                               content/art/stickers.json and content/art/decor.json
#   tools/art/build.sh --check  builds into a temporary folder and exits 1 if any committed file
#                               differs from that fresh build (the output is byte-reproducible)
# Needs python3 (standard library only) and rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(cd "$(dirname "$0")/../.." && pwd)"
exec python3 -m tools.art.build "$@"
