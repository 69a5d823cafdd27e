#!/usr/bin/env bash
# The level's panels by keys, headless, in the Gameplay scene at level index 4: Escape pauses on
# Resume and does not close the panel it opened, the focus moves, pad B and Start resume; the
# completion panel opens on Next, and Return on it starts level index 5.
# Usage: panel_keys.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
. "$(dirname "$0")/lib/level_run.sh"
play_level "$1" "$2/scenes/Gameplay.json" "$(dirname "$0")/scripts/panel-keys.txt" --level 4

step level started '"index":4'
step panels shown '"panel":"PausePanel"'
step panels focus '"button":"Resume"'
step panels focus '"button":"Restart"'
step panels hidden '"panel":"PausePanel"'
step panels shown '"panel":"PausePanel"'
step panels focus '"button":"Resume"'
step panels hidden '"panel":"PausePanel"'
step level completed
step panels shown '"panel":"CompletePanel"'
step panels focus '"button":"Next"'
step input UiSubmit
step panels next-level
step level started '"index":5'
[ "$(grep '"kind":"panels","name":"shown"' "$log" | grep -c PausePanel)" -eq 2 ] ||
  fail "the pause panel was not opened exactly twice"
echo "panel keys: ok"
