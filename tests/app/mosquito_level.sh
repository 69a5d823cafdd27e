#!/usr/bin/env bash
# The mosquito's first blood, played headless: land on the wife, drink the level's need, fly
# off into the bag and pour it in; the level then asks for its end. Checks the run log's
# events and their order. Usage: mosquito_level.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
. "$(dirname "$0")/lib/level_run.sh"
play_level "$1" "$2/scenes/MosquitoLevel.json" "$(dirname "$0")/scripts/mosquito-first-blood.txt"

step mosquito landed
step hub EOnMosquitoStartedBloodSucking
step mosquito blood '"amount":30'
step hub EOnBloodDraiedFromHuman '30,NULL'
step mosquito left
step mosquito at-bag
step bag filled '"percent":100'
step level completion-asked
step level completed
echo "mosquito level: ok"
