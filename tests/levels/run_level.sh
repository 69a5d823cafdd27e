#!/usr/bin/env bash
# Plays one level's bot (tests/levels/INDEX.txt) from a fresh save, started at that level
# with --level, through the Gameplay scene, and checks that the level completes, pays its
# coins, unlocks the next level and logs no error.
#   tests/levels/run_level.sh INDEX [SKEETER [ASSETS]]
# Defaults: build/asan/app/skeeter and the repository's assets. KEEP=1 keeps the run log.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
index=${1:?usage: run_level.sh INDEX [SKEETER [ASSETS]]}
skeeter=${2:-$root/build/asan/app/skeeter}
assets=${3:-$root/assets}
script=$here/$index.txt
[ -f "$script" ] || { echo "FAIL: no bot $script"; exit 1; }

data=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "log: $data/run.jsonl" || trap 'rm -rf "$data"' EXIT
log=$data/run.jsonl
fail() { echo "FAIL: level $index: $*"; grep '"name":"error"' "$log" | head -5; exit 1; }

status=0
"$skeeter" --headless --fail-on-error --level "$index" --scene "$assets/scenes/Gameplay.json" \
  --script "$script" --data-dir "$data" --log "$log" >/dev/null 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the run exited with $status"
! grep -q '"kind":"log","name":"error"' "$log" || fail "errors in the log"

# The levels the scene lists: the wrap after the last one picks 7 .. count - 1.
count=$(python3 "$here/level_count.py" "$assets/scenes/Gameplay.json")

event() { grep -n "\"kind\":\"$1\",\"name\":\"$2\"" "$log" | head -1 || true; }
completed=$(event level completed)
[ -n "$completed" ] || fail "never completed"
grep -q '"kind":"level","name":"failed"' "$log" && fail "failed before it completed"
paid=$(event panels coins-paid)
[ -n "$paid" ] || fail "no coins paid"
coins=$(grep -o '"coins":[0-9]*' <<<"$paid" | cut -d: -f2)
optional=$(grep -o '"optionalObjectives":[0-9]*' <<<"$paid" | cut -d: -f2)
[ "$coins" -eq $((100 + 50 * ${optional:-0})) ] ||
  fail "paid $coins coins for ${optional:-0} optional objectives"

# The saved level after the completion: the next one, or past the last a random 7..count-1.
saved=$(grep '"kind":"pref","name":"unlockedLevels"' "$log" | tail -1 | grep -o '"value":"[0-9]*"' |
  grep -o '[0-9]*')
next=$((index + 1))
if [ "$next" -lt "$count" ]; then
  [ "$saved" = "$next" ] || fail "saved level $saved, expected $next"
else
  [ "$saved" -ge 7 ] && [ "$saved" -lt "$count" ] || fail "wrapped to $saved, not 7..$((count - 1))"
fi
shown=$(grep '"kind":"pref","name":"unlockedLevelsDummy"' "$log" | tail -1 | grep -o '"value":"[0-9]*"' |
  grep -o '[0-9]*')
[ "$shown" = "$((index + 2))" ] || fail "shows level $shown next, expected $((index + 2))"
echo "level $index: ok ($coins coins, next $saved)"
