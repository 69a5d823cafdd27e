#!/usr/bin/env bash
# The hazards level played headless: blown by the fan, shielded by the pick-up, unhurt by a
# coil while shielded, caught by the frog, the level failed. Checks the run log's events,
# their order, and that the coil's 5 s cost no health. Usage: hazards_level.sh SKEETER ASSETS
set -euo pipefail
skeeter=$1
assets=$2
script=$(dirname "$0")/scripts/hazards-run.txt
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$data/run.jsonl

"$skeeter" --headless --fail-on-error --scene "$assets/scenes/HazardsLevel.json" \
  --script "$script" --data-dir "$data" --log "$log" >/dev/null 2>&1 ||
  { echo "FAIL: the run exited with $? (see the errors in its log)"; grep '"error"' "$log" | head; exit 1; }

# The line number of the first event of this kind and name (and text in its line) after line
# $4 (default 0), or nothing.
first() {
  grep -n "\"kind\":\"$1\",\"name\":\"$2\"" "$log" | grep -e "${3:-}" |
    awk -F: -v after="${4:-0}" '$1 > after { print $1; exit }'
}
frame() { sed -n "$1p" "$log" | grep -o '"frame":[0-9]*' | cut -d: -f2; }
previous=0
step() {
  line=$(first "$1" "$2" "${3:-}" "$previous")
  [ -n "$line" ] || { echo "FAIL: no $1 event '$2' ${3:-} after line $previous"; exit 1; }
  previous=$line
}
step hazard fan-entered
step hub EOnFanPushed
step hazard fan-left
pushed=$(sed -n "${previous}p" "$log" | grep -o '"pushed":[0-9.]*' | cut -d: -f2)
awk -v p="$pushed" 'BEGIN { exit !(p > 1) }' || { echo "FAIL: the fan pushed only $pushed m"; exit 1; }
step pickup picked '"type":"Shield"'
step powerup activated '"type":"Shield"'
step hazard contact '"touching":true'
on=$previous
step hazard contact '"touching":false'
off=$previous
[ $(( $(frame "$off") - $(frame "$on") )) -ge 270 ] ||
  { echo "FAIL: the mosquito left the coil before its 4 s were up"; exit 1; }
if sed -n "${on},${off}p" "$log" | grep -q '"kind":"mosquito","name":"health"'; then
  echo "FAIL: the coil hurt the shielded mosquito"; exit 1
fi
step frog caught
step hub EOnFrogCaughtMosquito
step frog pulled
step mosquito died
step level failed
echo "hazards level: ok"
