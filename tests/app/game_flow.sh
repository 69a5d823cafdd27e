#!/usr/bin/env bash
# The game's scene order, played headless from the command line on a fresh data directory:
# Splash, MainMenu, play, Loading, Gameplay with the intro on the first entry only, and the
# level started. Usage: game_flow.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
skeeter=$1
assets=$2
script=$(dirname "$0")/scripts/play-first-level.txt
. "$(dirname "$0")/lib/level_run.sh"

run() { play_game "$1" "$script"; }
names() { grep -E "\"kind\":\"($2)\"" "$data/$1.jsonl" | sed -E 's/.*"name":"([^"]*)".*/\1/'; }
expect() {
  if ! names "$1" "$2" | grep -qx "$3"; then
    fail "run '$1' has no $2 event '$3'"
  fi
}
refuse() {
  if names "$1" "$2" | grep -qx "$3"; then
    fail "run '$1' has a $2 event '$3'"
  fi
}

run first
order=$(names first scene | tr '\n' ' ')
[ "$order" = "Splash MainMenu Loading Gameplay " ] || fail "scene order '$order'"
expect first design "Gameplay:StartCinematic:Started"
expect first design "Gameplay:Level1:Started"
expect first hub "EOnLevelInitialized"
expect first pref "FirstTimeLevelPlay"

run second
refuse second design "Gameplay:StartCinematic:Started"
expect second design "Gameplay:Level1:Started"
echo "game flow: ok"
