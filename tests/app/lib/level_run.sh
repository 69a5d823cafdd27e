# Shared by the scripted level checks: play a scene by script headless into a run log, then
# check that events come in order. Source it, then:
#   play_level SKEETER SCENE_FILE SCRIPT_FILE   (sets $log; exits with FAIL on a bad run)
#   step KIND NAME [TEXT]                        (the next such event after the last step)
#   frame LINE                                   (the frame of a log line)
# $previous is the log line of the last step, $data a scratch directory removed at exit.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$data/run.jsonl
previous=0

play_level() {
  "$1" --headless --fail-on-error --scene "$2" --script "$3" --data-dir "$data" --log "$log" \
    >/dev/null 2>&1 ||
    { echo "FAIL: the run exited with $? (see the errors in its log)"; grep '"error"' "$log" | head; exit 1; }
}

# The line number of the first event of this kind and name (with this text in its line)
# after line $4 (default $previous), or nothing.
first() {
  grep -n "\"kind\":\"$1\",\"name\":\"$2\"" "$log" | grep -e "${3:-}" |
    awk -F: -v after="${4:-$previous}" '$1 > after { print $1; exit }' || true
}

step() {
  local line
  line=$(first "$1" "$2" "${3:-}")
  [ -n "$line" ] || { echo "FAIL: no $1 event '$2' ${3:-} after line $previous"; exit 1; }
  previous=$line
}

frame() { sed -n "$1p" "$log" | grep -o '"frame":[0-9]*' | cut -d: -f2; }
