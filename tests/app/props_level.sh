#!/usr/bin/env bash
# The fetch level played headless: the living room's doors swing open as the level starts
# with its countdown; the mosquito picks up the beetle, carries it into the glowing box and
# holds it there until the task is done and the level completes; the countdown then ticks
# down to its end. Checks the run log's events and their order.
# Usage: props_level.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
. "$(dirname "$0")/lib/level_run.sh"
play_level "$1" "$2/scenes/PropsLevel.json" "$(dirname "$0")/scripts/props-fetch.txt"

step door closed '"door":"Door_HallChild"'
step door opened '"door":"Door_HallLiving"'
step countdown started '"seconds":20'
step pickable in-reach
step pickable picked
step fillzone entered
step fillzone filled
step level completion-asked
step level completed
step countdown warning
step countdown tick '"seconds":1}'
step countdown ended
step hub EOnTimerEnded
# Doors left shut by the level stay shut.
if grep -q '"kind":"door","name":"opened".*Door_HallChild' "$log"; then
  fail "the child's door opened"
fi
echo "props level: ok"
