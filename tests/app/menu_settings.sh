#!/usr/bin/env bash
# The main menu by keys from a fresh install: music switched off in the settings is saved; the
# task track chosen and play pressed start level index 11; after a restart on the same data
# directory the menu starts with music off and plays none, and its privacy button (a headless
# run) only warns.
# Usage: menu_settings.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
skeeter=$1
assets=$2
here=$(dirname "$0")
. "$here/lib/level_run.sh"

run() { play_game "$1" "$2" --seed 5; }
lines() { grep "\"kind\":\"$2\"" "$data/$1.jsonl" | grep "\"name\":\"$3\"" || true; }

run first "$here/scripts/menu-music-off.txt"
lines first menu started | grep -q '"music":true' || fail "a fresh install's menu does not start with music on"
lines first sound play | grep -q '"channel":"BG"' || fail "a fresh install's menu plays no music"
lines first menu panel | grep -q '"open":true,"panel":"SettingsPanel"' || fail "the keys did not open the settings"
lines first menu switch | grep -q '"on":false,"setting":"music"' || fail "the music switch was not pressed"
[ "$(lines first menu switch | wc -l)" -eq 1 ] || fail "other switches were pressed: $(lines first menu switch)"
lines first menu panel | grep -q '"open":false,"panel":"SettingsPanel"' || fail "Escape did not close the settings"
lines first pref MusicEnabled | grep -q '"value":"1"' || fail "music off was not saved"
lines first menu track | grep -q '"level":11' || fail "the task track was not chosen"
lines first menu play | grep -q '"level":11' || fail "play did not start from index 11"
names=$(grep '"kind":"scene"' "$data/first.jsonl" | sed -E 's/.*"name":"([^"]*)".*/\1/' | tr '\n' ' ')
[ "$names" = "Splash MainMenu Loading Gameplay " ] || fail "scenes '$names'"
lines first design 'Gameplay:Level12:Started' | grep -q . || fail "the level shown as 12 (index 11) did not start"

run second "$here/scripts/menu-restart.txt"
lines second menu started | grep -q '"music":false' || fail "after the restart the menu starts with music on"
lines second menu started | grep -q '"effects":true' || fail "after the restart effects are off"
if lines second sound play | grep -q '"channel":"BG"'; then fail "music played after the restart"; fi
lines second ads closed | grep -q '"format":"appopen"' || fail "the returning player's app-open ad was not closed"
lines second menu privacy-policy | grep -q '"opened":false,"url":"https://' || fail "the privacy policy was not pressed"
lines second log warning | grep -q 'this run opens no browser' || fail "no warning that the headless run opens no browser"
echo "menu settings: ok"
