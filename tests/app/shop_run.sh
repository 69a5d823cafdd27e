#!/usr/bin/env bash
# The shop played headless twice on one save: coins buy an upgrade level, the wallet falls by
# the price and the level is saved; a press without the coins buys nothing; the next run
# reads the level bought. Usage: shop_run.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
here=$(dirname "$0")
. "$here/lib/level_run.sh"
scene=$2/scenes/Shop.json

play_named first "$1" "$scene" "$here/scripts/shop-buy.txt"
step shop offer '"level":0,"price":200,"type":"Teleportation"'
step click Upgrade
step pref currentCoins '"value":"100"'
step pref Ability_Teleportation_UpgradeNo '"value":"1"'
step shop upgraded '"coins":100,"level":1,.*"price":200,"type":"Teleportation"'
step shop offer '"buyable":false,"coins":100,"level":1,"price":400'
step click Upgrade
[ "$(grep -c '"kind":"shop","name":"upgraded"' "$log")" -eq 1 ] || fail "a level was sold without the coins"
grep '"kind":"pref","name":"currentCoins"' "$log" | tail -1 | grep -q '"value":"100"}' ||
  fail "the press without coins changed the saved coins"

play_named again "$1" "$scene" "$here/scripts/shop-again.txt"
step shop offer '"buyable":true,"coins":400,"level":1,"price":400,"type":"Teleportation"'
step shop upgraded '"coins":0,"level":2,.*"type":"Teleportation"'
step shop offer '"buyable":false,"coins":0,"level":2,"price":800'
echo "shop run: ok"
