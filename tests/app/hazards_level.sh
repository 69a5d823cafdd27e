#!/usr/bin/env bash
# The hazards level played headless: blown by the fan, shielded by the pick-up, unhurt by a
# coil while shielded, caught by the frog, the level failed. Checks the run log's events,
# their order, and that the coil's 5 s cost no health. Usage: hazards_level.sh SKEETER ASSETS
set -euo pipefail
. "$(dirname "$0")/lib/level_run.sh"
play_level "$1" "$2/scenes/HazardsLevel.json" "$(dirname "$0")/scripts/hazards-run.txt"

step hazard fan-entered
step hub EOnFanPushed
step hazard fan-left
pushed=$(sed -n "${previous}p" "$log" | grep -o '"pushed":[0-9.]*' | cut -d: -f2)
awk -v p="$pushed" 'BEGIN { exit !(p > 1) }' || fail "the fan pushed only $pushed m"
step pickup picked '"type":"Shield"'
step powerup activated '"type":"Shield"'
step hazard contact '"touching":true'
on=$previous
step hazard contact '"touching":false'
off=$previous
[ $(( $(frame "$off") - $(frame "$on") )) -ge 270 ] ||
  fail "the mosquito left the coil before its 4 s were up"
if sed -n "${on},${off}p" "$log" | grep -q '"kind":"mosquito","name":"health"'; then
  fail "the coil hurt the shielded mosquito"
fi
step frog caught
step hub EOnFrogCaughtMosquito
step frog pulled
step mosquito died
step level failed
echo "hazards level: ok"
