#!/usr/bin/env bash
# The EnemyAi level, played headless: the husband works by the stove with the mosquito in
# view, loses patience, runs at it and strikes (-35); the blow throws it out of his sight, he
# looks where he saw it last and goes back to his rounds: the stove, the armchair, the
# wardrobe and the stove again. Checks the run log's events and their order, and that the
# blows came a second apart.
# Usage: enemyai_level.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
. "$(dirname "$0")/lib/level_run.sh"
play_level "$1" "$2/scenes/EnemyAiLevel.json" "$(dirname "$0")/scripts/enemyai-rounds.txt"

# Played at level index 4, and shown as level 5 whatever the save says.
first level started '"index":4,"shown":5' 0 | grep -q . || fail "the level is not shown as level 5 (index 4)"
steps "enemyai state \"spot\":\"Cooking\",\"to\":\"Roaming\"" "sight target" \
  "enemyai state \"to\":\"Chase\"" "enemyai state \"to\":\"Attack\"" "enemyai blow" \
  "mosquito health \"change\":-35.0" "enemyai hit" "enemyai state \"to\":\"Search\"" \
  "enemyai search-over" "enemyai state \"spot\":\"Cooking\",\"to\":\"DoingTask\"" \
  "enemyai state \"spot\":\"ReadingNewspaper\",\"to\":\"Roaming\"" \
  "enemyai state \"spot\":\"ReadingNewspaper\",\"to\":\"DoingTask\"" \
  "enemyai state \"spot\":\"LookingInWardrobe\",\"to\":\"DoingTask\"" \
  "enemyai state \"spot\":\"Cooking\",\"to\":\"Roaming\""
blows=$(grep '"kind":"enemyai","name":"blow"' "$log" | grep -o '"frame":[0-9]*' | cut -d: -f2)
prev=""
for f in $blows; do
  if [ -n "$prev" ] && [ $((f - prev)) -lt 58 ]; then
    fail "blows at frames $prev and $f, less than a second apart"
  fi
  prev=$f
done
echo "enemyai level: ok"
