#!/usr/bin/env bash
# The first blood played to the completion panel, headless: the coins are paid, the panel
# comes up and the reward skin moves on, in that order. Usage: panels_level.sh SKEETER ASSETS
set -euo pipefail
skeeter=$1
assets=$2
script=$(dirname "$0")/scripts/level-to-the-panel.txt
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$data/run.jsonl

"$skeeter" --headless --fail-on-error --scene "$assets/scenes/MosquitoLevel.json" \
  --script "$script" --data-dir "$data" --log "$log" >/dev/null 2>&1 ||
  { echo "FAIL: the run exited with $? (see the errors in its log)"; grep '"error"' "$log" | head; exit 1; }

first() { grep -n "\"kind\":\"$1\",\"name\":\"$2\"" "$log" | grep -e "${3:-}" | head -1 | cut -d: -f1; }
previous=0
for step in "level completed" "panels coins-paid \"coins\":100" "panels shown \"CompletePanel\"" \
  "panels skin-progress \"to\":35"; do
  read -r kind name text <<<"$step"
  line=$(first "$kind" "$name" "${text:-}")
  [ -n "$line" ] || { echo "FAIL: no $kind event '$name' ${text:-}"; exit 1; }
  [ "$line" -gt "$previous" ] || { echo "FAIL: $kind '$name' came before the step before it"; exit 1; }
  previous=$line
done
# The wallet holds what was paid.
grep -q '"value":"100"}.*"kind":"pref","name":"currentCoins"' "$log" ||
  { echo "FAIL: the saved coins are not 100"; exit 1; }
echo "panels level: ok"
