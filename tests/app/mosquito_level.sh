#!/usr/bin/env bash
# The mosquito's first blood, played headless: land on the wife, drink the level's need, fly
# off into the bag and pour it in; the level then asks for its end. Checks the run log's
# events and their order. Usage: mosquito_level.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
skeeter=$1
assets=$2
script=$(dirname "$0")/scripts/mosquito-first-blood.txt
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$data/run.jsonl

"$skeeter" --headless --fail-on-error --scene "$assets/scenes/MosquitoLevel.json" \
  --script "$script" --data-dir "$data" --log "$log" >/dev/null 2>&1 ||
  { echo "FAIL: the run exited with $? (see the errors in its log)"; grep '"error"' "$log" | head; exit 1; }

# The line number of the first event of this kind and name (and text in its line), or nothing.
first() { grep -n "\"kind\":\"$1\",\"name\":\"$2\"" "$log" | grep -e "${3:-}" | head -1 | cut -d: -f1; }
previous=0
for step in "mosquito landed" "hub EOnMosquitoStartedBloodSucking" "mosquito blood \"amount\":30" \
  "hub EOnBloodDraiedFromHuman 30,NULL" "mosquito left" "mosquito at-bag" \
  "bag filled \"percent\":100" "level completion-asked" "level completed"; do
  read -r kind name text <<<"$step"
  line=$(first "$kind" "$name" "${text:-}")
  [ -n "$line" ] || { echo "FAIL: no $kind event '$name' ${text:-}"; exit 1; }
  [ "$line" -gt "$previous" ] || { echo "FAIL: $kind '$name' came before the step before it"; exit 1; }
  previous=$line
done
echo "mosquito level: ok"
