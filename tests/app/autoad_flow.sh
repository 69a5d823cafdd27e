#!/usr/bin/env bash
# The automatic interstitials in the real game, from the splash on a fresh data directory:
# in the first level each notice only starts the period over; at level index 4 the counter
# shows "AD in: 00:10" down to 00:00, one a second, and then asks for the "AutoAd"
# interstitial. Usage: autoad_flow.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
skeeter=$1
assets=$2
script=$(dirname "$0")/scripts/autoad-countdown.txt
. "$(dirname "$0")/lib/level_run.sh"
errors_allowed=1

# Each run a fresh player at this level index.
run() {
  save=$data/$1
  play_named "$1" "$skeeter" "$assets/scenes/Splash.json" "$script" --level "$2"
}
count() { grep -c "\"kind\":\"autoad\",\"name\":\"$2\"" "$data/$1.jsonl" || true; }

run first 0
[ "$(count first skipped)" -ge 1 ] || { echo "FAIL: the first level's notice was not skipped"; exit 1; }
[ "$(count first tick)" -eq 0 ] || { echo "FAIL: a counter showed in the first level"; exit 1; }
grep -q '"text":"Auto iad Skiped due to level 1"' "$data/first.jsonl" ||
  { echo "FAIL: no skip line in the log"; exit 1; }

run later 4
ticks=$(grep '"kind":"autoad","name":"tick"' "$data/later.jsonl" |
  sed -E 's/.*"text":"([^"]*)".*"frame":([0-9]+).*/\2 \1/')
texts=$(cut -d' ' -f2- <<<"$ticks" | tr '\n' '|')
expected=""
for s in 10 09 08 07 06 05 04 03 02 01 00; do expected+="AD in: 00:$s|"; done
[ "$texts" = "$expected" ] || { echo "FAIL: the counter showed '$texts'"; exit 1; }
prev=""
for f in $(cut -d' ' -f1 <<<"$ticks"); do
  if [ -n "$prev" ] && [ $((f - prev)) -ne 60 ]; then
    echo "FAIL: ticks at frames $prev and $f, not a second apart"; exit 1
  fi
  prev=$f
done
[ "$(count later shown)" -eq 1 ] || { echo "FAIL: the interstitial was not asked for once"; exit 1; }
grep -q '"kind":"ads","name":"show"' <(grep '"placement":"AutoAd"' "$data/later.jsonl") ||
  { echo "FAIL: the ad manager was not asked for an AutoAd interstitial"; exit 1; }
echo "autoad flow: ok"
