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

# Each run a fresh player at this level index.
run() {
  save=$data/$1
  play_game "$1" "$script" --level "$2"
}
count() { grep -c "\"kind\":\"autoad\",\"name\":\"$2\"" "$data/$1.jsonl" || true; }

run first 0
[ "$(count first skipped)" -ge 1 ] || fail "the first level's notice was not skipped"
[ "$(count first tick)" -eq 0 ] || fail "a counter showed in the first level"
grep -q '"text":"Auto iad Skiped due to level 1"' "$data/first.jsonl" ||
  fail "no skip line in the log"

run later 4
ticks=$(grep '"kind":"autoad","name":"tick"' "$data/later.jsonl" |
  sed -E 's/.*"text":"([^"]*)".*"frame":([0-9]+).*/\2 \1/')
texts=$(cut -d' ' -f2- <<<"$ticks" | tr '\n' '|')
expected=""
for s in 10 09 08 07 06 05 04 03 02 01 00; do expected+="AD in: 00:$s|"; done
[ "$texts" = "$expected" ] || fail "the counter showed '$texts'"
prev=""
for f in $(cut -d' ' -f1 <<<"$ticks"); do
  if [ -n "$prev" ] && [ $((f - prev)) -ne 60 ]; then
    fail "ticks at frames $prev and $f, not a second apart"
  fi
  prev=$f
done
[ "$(count later shown)" -eq 1 ] || fail "the interstitial was not asked for once"
grep -q '"kind":"ads","name":"show"' <(grep '"placement":"AutoAd"' "$data/later.jsonl") ||
  fail "the ad manager was not asked for an AutoAd interstitial"
echo "autoad flow: ok"
