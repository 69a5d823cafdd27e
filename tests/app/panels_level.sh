#!/usr/bin/env bash
# The first blood played to the completion panel, headless: the coins are paid, the panel
# comes up and the reward skin moves on, in that order. Usage: panels_level.sh SKEETER ASSETS
set -euo pipefail
. "$(dirname "$0")/lib/level_run.sh"
play_level "$1" "$2/scenes/MosquitoLevel.json" "$(dirname "$0")/scripts/level-to-the-panel.txt"

step level completed
step panels coins-paid '"coins":100'
step panels shown '"CompletePanel"'
step panels skin-progress '"to":35'
# The wallet holds what was paid.
grep -q '"value":"100"}.*"kind":"pref","name":"currentCoins"' "$log" ||
  fail "the saved coins are not 100"
echo "panels level: ok"
