#!/usr/bin/env bash
# Regenerates the picture the game shares:
#   tools/sharepic/build.sh               rewrites game/services/SharePicture.cpp
#   tools/sharepic/build.sh --check       exits 1 if the committed file differs from a fresh build
#   tools/sharepic/build.sh --jpeg F.jpg  also writes the JPEG, to look at
# Needs python3 (standard library only).
set -euo pipefail
export PYTHONDONTWRITEBYTECODE=1
exec python3 "$(dirname "$0")/sharepic.py" "$@"
