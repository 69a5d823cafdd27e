# Shared by the scripted checks of tests/app: play a scene by script headless into a run log,
# then check its events. Source it, then:
#   play_level SKEETER SCENE_FILE SCRIPT_FILE [OPTION...]   (into $log; exits with FAIL on a
#                                                           bad run; options go to the run)
#   play_named NAME SKEETER SCENE_FILE SCRIPT_FILE [OPTION...]
#                                     (the same into $data/NAME.jsonl, kept for later checks;
#                                      the steps start again at its first line)
#   play_game NAME SCRIPT [OPTION...] (the whole game from $assets/scenes/Splash.json with
#                                      $skeeter, as play_named)
#   step KIND NAME [TEXT]             (the next such event after the last step)
#   steps "KIND NAME [TEXT]"...       (step for each, in order)
#   first KIND NAME [TEXT [AFTER]]    (its line number, or nothing)
#   frame LINE                        (the frame of a log line)
#   fail MESSAGE...                   (says FAIL: MESSAGE and exits)
# $previous is the log line of the last step, $data a scratch directory removed at exit.
# Runs save into $save (default $data, so one player goes on from run to run); set it to
# start another player. A run that logs an error fails, unless errors_allowed is set, as
# play_game sets it: the menus and ads log errors the game lives with (no ad to fill).
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$data/run.jsonl
save=$data
previous=0

fail() {
  echo "FAIL: $*"
  exit 1
}

play_level() {
  local skeeter=$1 scene=$2 script=$3
  shift 3
  mkdir -p "$save"
  [ -n "${errors_allowed:-}" ] || set -- --fail-on-error "$@"
  "$skeeter" --headless --scene "$scene" --script "$script" --data-dir "$save" --log "$log" "$@" \
    >/dev/null 2>&1 ||
    { echo "FAIL: the run of $script exited with $? (see the errors in its log)"; grep '"error"' "$log" | head; exit 1; }
}

play_named() {
  log=$data/$1.jsonl
  previous=0
  shift
  play_level "$@"
}

play_game() {
  local name=$1 script=$2
  shift 2
  errors_allowed=1 play_named "$name" "$skeeter" "$assets/scenes/Splash.json" "$script" "$@"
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
  [ -n "$line" ] || fail "no $1 event '$2' ${3:-} after line $previous"
  previous=$line
}

steps() {
  local each kind name text
  for each in "$@"; do
    read -r kind name text <<<"$each"
    step "$kind" "$name" "${text:-}"
  done
}

frame() { sed -n "$1p" "$log" | grep -o '"frame":[0-9]*' | cut -d: -f2; }
