# Sourced by the CI and test scripts: `stage NAME COMMAND...` runs a command and prints how long it
# took (wall and CPU seconds); `stage_summary` lists every stage of the run again.
STAGE_REPORT=${STAGE_REPORT:-$(mktemp)}
export STAGE_REPORT
stage() {
  local name=$1 times line
  shift
  local TIMEFORMAT="%R %U %S"
  # The command's own output goes where it would; only the timing is captured.
  { times=$({ time "$@" 1>&3 2>&4; } 2>&1); } 3>&1 4>&2
  line=$(awk -v name="$name" -v t="$times" \
    'BEGIN { split(t, v, " "); printf "%-40s %6.0f s wall %7.0f s CPU", name, v[1], v[2] + v[3] }')
  echo "== stage: $line"
  echo "$line" >>"$STAGE_REPORT"
}
stage_summary() {
  echo "== stages of this run:"
  cat "$STAGE_REPORT"
}
