#!/usr/bin/env bash
# The fetch level played headless: the living room's doors swing open as the level starts
# with its countdown; the mosquito picks up the beetle, carries it into the glowing box and
# holds it there until the task is done and the level completes; the countdown then ticks
# down to its end. Checks the run log's events and their order.
# Usage: props_level.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
skeeter=$1
assets=$2
script=$(dirname "$0")/scripts/props-fetch.txt
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$data/run.jsonl

"$skeeter" --headless --fail-on-error --scene "$assets/scenes/PropsLevel.json" \
  --script "$script" --data-dir "$data" --log "$log" >/dev/null 2>&1 ||
  { echo "FAIL: the run exited with $? (see the errors in its log)"; grep '"error"' "$log" | head; exit 1; }

# The line number of the first event of this kind and name (and text in its line), or nothing.
first() { grep -n "\"kind\":\"$1\",\"name\":\"$2\"" "$log" | grep -e "${3:-}" | head -1 | cut -d: -f1 || true; }
previous=0
for step in "door closed \"door\":\"Door_HallChild\"" "door opened \"door\":\"Door_HallLiving\"" \
  "countdown started \"seconds\":20" "pickable in-reach" "pickable picked" "fillzone entered" \
  "fillzone filled" "level completion-asked" "level completed" "countdown warning" \
  "countdown tick \"seconds\":1}" "countdown ended" "hub EOnTimerEnded"; do
  read -r kind name text <<<"$step"
  line=$(first "$kind" "$name" "${text:-}")
  [ -n "$line" ] || { echo "FAIL: no $kind event '$name' ${text:-}"; exit 1; }
  [ "$line" -gt "$previous" ] || { echo "FAIL: $kind '$name' came before the step before it"; exit 1; }
  previous=$line
done
# Doors left shut by the level stay shut.
if grep -q '"kind":"door","name":"opened".*Door_HallChild' "$log"; then
  echo "FAIL: the child's door opened"; exit 1
fi
echo "props level: ok"
