#!/usr/bin/env bash
# The services' start from a fresh install, played headless: the consent form answered with
# the keyboard, the services started in order with their pauses, then the main menu; every
# design event of the run keeps the analytics rules. A second run on damaged data files warns
# by file name and keeps the saved preferences.
# Usage: services_startup.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
skeeter=$1
assets=$2
here=$(dirname "$0")
. "$here/lib/level_run.sh"

run() { play_game "$1" "$2" --seed 7; }
# "frame name" of each event of a kind, in order.
events() { grep -E "\"kind\":\"$2\"" "$data/$1.jsonl" | sed -E 's/.*"frame":([0-9]+).*"name":"([^"]*)".*/\1 \2/'; }

run first "$here/scripts/services-first-start.txt"

steps=$(events first consent | awk '{print $2}' | tr '\n' ' ')
want="GetConsent OnConsentInfoUpdated LoadConsentForm OnLoadFormCallback form form toggle answered OnFormDismissed result "
[ "$steps" = "$want" ] || fail "consent steps '$steps', expected '$want'"
grep '"kind":"consent","name":"answered"' "$data/first.jsonl" | grep -q '"analytics":true,"personalisedAds":false' \
  || fail "the answer is not analytics on, personalised ads off"

# Services: asked to start 0.5 s after the result, then 2 s, 1 s and 1 s apart (60 frames a second).
result=$(events first consent | awk '$2 == "result" {print $1}')
mapfile -t starts < <(grep '"kind":"services","name":"start"' "$data/first.jsonl" \
  | sed -E 's/.*"service":"([^"]*)".*"frame":([0-9]+).*/\2 \1/')
[ ${#starts[@]} -eq 4 ] || fail "expected 4 service starts, got ${#starts[@]}"
prev=$result
i=0
for expect in "30 GameAnalytics" "120 Ads" "60 AppAnalytics" "60 Attribution"; do
  read -r gap name <<<"$expect"
  read -r frame got <<<"${starts[$i]}"
  [ "$got" = "$name" ] || fail "service $i is $got, expected $name"
  d=$((frame - prev))
  [ $d -ge $((gap - 2)) ] && [ $d -le $((gap + 2)) ] || fail "$name started $d frames after the previous step, expected $gap"
  prev=$frame
  i=$((i + 1))
done
menu=$(events first scene | awk '$2 == "MainMenu" {print $1}')
[ -n "$menu" ] && [ "$menu" -ge "$prev" ] || fail "the main menu did not load after the services"
grep -q '"kind":"sound","name":"play"' "$data/first.jsonl" || fail "no sound played"
grep '"kind":"sound","name":"play"' "$data/first.jsonl" | grep -q '"channel":"BG","clip":"sound/bg_main_menu.wav"' \
  || fail "the main-menu music did not play"

# Every design event keeps the rules: 1 to 5 parts of 1 to 32 allowed characters.
part='[A-Za-z0-9 ._()!?-]{1,32}'
bad=$(events first design | cut -d' ' -f2- | grep -vE "^$part(:$part){0,4}\$" || true)
[ -z "$bad" ] || fail "design events breaking the rules: $bad"
[ "$(events first design | wc -l)" -ge 5 ] || fail "too few design events"
[ -s "$data/analytics_events.jsonl" ] || fail "no analytics event log"
grep -q '"answered":true' "$data/consent.json" || fail "the answer was not stored"

# Second run: damaged remote settings and consent store.
printf '\x01garbage' >"$data/remote_settings.json"
printf '{"answered": ' >"$data/consent.json"
run second "$here/scripts/play-first-level.txt"
grep '"name":"warning"' "$data/second.jsonl" | grep -q "Remote settings $data/remote_settings.json" \
  || fail "no warning naming the remote settings file"
grep '"name":"warning"' "$data/second.jsonl" | grep -q "Consent store $data/consent.json" \
  || fail "no warning naming the consent store"
grep -q '"ZR >> RemoteConfigsValue: showiAdAuto: 49"' "$data/second.jsonl" || fail "the period did not fall back to 49"
# The preferences of the first run are still there: this run may show an app-open ad.
grep '"kind":"ads","name":"request"' "$data/second.jsonl" | grep -q '"format":"appopen"' \
  || fail "the second run lost the first run's preferences (no app-open request)"
echo "services start-up: ok"
