#!/usr/bin/env bash
# The humans' level, played headless: the mosquito hovers in the husband's way until he
# chases it, takes a blow (-35), escapes under the sofa, and he searches, gives up and goes
# back to work. Checks the run log's events and their order.
# Usage: humans_chase.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
skeeter=$1
assets=$2
script=$(dirname "$0")/scripts/humans-chase.txt
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
log=$data/run.jsonl

"$skeeter" --headless --fail-on-error --scene "$assets/scenes/HumansLevel.json" \
  --script "$script" --data-dir "$data" --log "$log" >/dev/null 2>&1 ||
  { echo "FAIL: the run exited with $? (see the errors in its log)"; grep '"error"' "$log" | head; exit 1; }

# The line number of the first event of this kind and name (with this text in its line)
# after line $previous, or nothing.
next() {
  grep -n "\"kind\":\"$1\",\"name\":\"$2\"" "$log" | grep -e "${3:-}" |
    awk -F: -v after="$previous" '$1 > after { print $1; exit }'
}
previous=0
for step in "human state \"to\":\"Patrol\"" "sight target" "human state \"to\":\"Chase\"" \
  "human state \"to\":\"Attack\"" "mosquito health \"change\":-35.0" "human landed" \
  "human state \"to\":\"Search\"" "mosquito area \"area\":\"SafeArea\"" \
  "human state \"why\":\"SearchDone\"" "human state \"to\":\"Task\""; do
  read -r kind name text <<<"$step"
  line=$(next "$kind" "$name" "${text:-}")
  [ -n "$line" ] || { echo "FAIL: no $kind event '$name' ${text:-} after line $previous"; exit 1; }
  previous=$line
done
# Out of reach under the sofa, nothing more lands.
hits_after=$(awk -v after="$previous" 'NR > after' "$log" | grep -c '"kind":"human","name":"landed"' || true)
[ "$hits_after" -eq 0 ] || { echo "FAIL: $hits_after blows landed after the husband went back to work"; exit 1; }
echo "humans chase: ok"
