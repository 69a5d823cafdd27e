#!/usr/bin/env bash
# The humans' level, played headless: the mosquito hovers in the husband's way until he
# chases it, takes a blow (-35), escapes under the sofa, and he searches, gives up and goes
# back to work; then it knocks the cup off the coffee table and he comes to look. Checks the
# run log's events and their order.
# Usage: humans_chase.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
. "$(dirname "$0")/lib/level_run.sh"
play_level "$1" "$2/scenes/HumansLevel.json" "$(dirname "$0")/scripts/humans-chase.txt"

# Played at level index 4, and shown as level 5 whatever the save says.
first level started '"index":4,"shown":5' 0 | grep -q . || fail "the level is not shown as level 5 (index 4)"
steps "human state \"to\":\"Patrol\"" "sight target" "human state \"to\":\"Chase\"" \
  "human state \"to\":\"Attack\"" "mosquito health \"change\":-35.0" "human landed" \
  "human state \"to\":\"Search\"" "mosquito area \"area\":\"SafeArea\"" \
  "human state \"why\":\"SearchDone\"" "human state \"to\":\"Task\""
# Out of reach under the sofa, nothing more lands.
hits_after=$(awk -v after="$previous" 'NR > after' "$log" | grep -c '"kind":"human","name":"landed"' || true)
[ "$hits_after" -eq 0 ] || fail "$hits_after blows landed after the husband went back to work"
# The knocked cup: he hears it break on the floor (logged before the fall itself), leaves his
# task to look, and goes back.
steps "human heard" "cup fell" "human state \"to\":\"Investigate\"" \
  "human state \"why\":\"InvestigationDone\""
echo "humans chase: ok"
