#!/usr/bin/env bash
# A skin bought and worn, played headless: the Tiger card picked in the skins panel, bought
# with test coins, equipped; the mosquito's level then dresses the mosquito in it, and the
# dummy shown when it lands on the wife; then, from the start again, the main menu opens the
# panel with the Tiger card worn and the back key closes it. Usage:
# skins_shop.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
here=$(dirname "$0")
. "$here/lib/level_run.sh"
play_level "$1" "$here/scenes/SkinsShop.json" "$here/scripts/skins-buy-wear.txt"

step skins selected '"skin":"Crimson"'
step skins selected '"skin":"Tiger"'
step skins bought '"coins":500'
step pref currentSkinNo '"value":"2"'
step skins equipped '"skin":"Tiger"'
step scene MosquitoLevel
step skins applied '"skin":"Tiger"'
step mosquito landed
step skins applied '"skin":"Tiger"'
if first skins refused '' 0 | grep -q .; then echo "FAIL: a skin was refused"; exit 1; fi

# The same save from the start: the menu's mosquito wears the Tiger skin, the menu's skins
# button opens the panel, the Tiger card shows as worn, and the back key closes the panel.
previous=0
play_level "$1" "$2/scenes/Splash.json" "$here/scripts/skins-menu.txt"
step skins applied '"skin":"Tiger"'
step skins selected '"skin":"Crimson"'
step menu panel '"open":true,"panel":"SkinsPanel"'
step skins selected '"state":"Equipped"'
step menu panel '"open":false,"panel":"SkinsPanel"'
echo "skins shop: ok"
