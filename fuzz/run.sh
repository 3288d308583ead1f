#!/bin/sh
# Runs one fuzz target for a number of seconds on its corpus in build/fuzz/corpus/TARGET, seeded
# from fuzz/seeds and the game's own assets; crashes land in build/fuzz/findings/TARGET.
#   fuzz/run.sh png 600
set -eu
target=$1
seconds=${2:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/build/fuzz/corpus/$target
findings=$root/build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
seeds=""
[ -d "$root/fuzz/seeds/$target" ] && seeds="$root/fuzz/seeds/$target"
case $target in
  template) extra="$root/assets/Prefabs" ;;
  png) extra="$root/assets/Sprites/UI" ;;
  asset) extra="$root/assets/Prefabs/UI $root/assets/Sprites/UI" ;;
  audio) extra="$root/tests/engine/audio/data" ;;
  *) extra="" ;;
esac
exec "$root/build/fuzz/fuzz/fuzz_$target" "$corpus" $seeds $extra -max_total_time="$seconds" -max_len=65536 \
  -timeout=60 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1
