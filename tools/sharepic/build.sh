#!/usr/bin/env bash
# Regenerates the picture the game shares:
#   tools/sharepic/build.sh          rewrites game/services/SharePicture.jpg
#   tools/sharepic/build.sh --check  exits 1 if the committed file differs from a fresh build
# Needs python3 (standard library only).
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(cd "$(dirname "$0")/../.." && pwd)"
exec python3 -m tools.sharepic.sharepic "$@"
