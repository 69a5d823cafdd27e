#!/usr/bin/env bash
# Screenshots of every level of the Gameplay scene, played in an offscreen window from a fresh
# save: one at its start (the mosquito at its start point, flying) and one mid-play (with a
# bot, tests/levels/INDEX.txt: as it settles on a human; without one: a short flight ahead
# and a few seconds in). Checks that each is a 640x360 PNG and that the two of a level
# differ. With SHEET it also lays them all out on one contact sheet (ImageMagick's montage),
# as docs/levels.png is made:
#   tests/levels/level_shots.sh SKEETER ASSETS OUT_DIR [SHEET]
#   tests/levels/level_shots.sh build/asan/app/skeeter assets /tmp/shots docs/levels.png
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
skeeter=$1
assets=$2
out=$3
sheet=${4:-}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

count=$(python3 "$here/level_count.py" "$assets/scenes/Gameplay.json")

# The bot with a screenshot where it first moves (the mosquito at its start) and mid-play: as
# it settles on a human when it lands on one, else halfway through the script (screenshots
# take no frames, so the bot plays as it does alone).
shot_script() {
  local index=$1
  local start=$out/level$(printf %02d "$index")-start.png
  local mid=$out/level$(printf %02d "$index")-mid.png bot=$here/$index.txt
  if [ -f "$bot" ]; then
    awk -v start="$start" -v mid="$mid" '
      /^axis / && !s { print "screenshot " start; s = 1 }
      { print }
      /^wait-for mosquito landed/ && !m { landed = 1; next }
      landed && /^wait [0-9]+$/ && !m { print "screenshot " mid; m = 1; exit }
      END { print "wait 2" }' "$bot" >"$work/shots.awk.out"
    # Without a landing, the mid-play picture comes halfway through the bot. The run ends
    # with the picture.
    if ! grep -q "screenshot $mid" "$work/shots.awk.out"; then
      awk -v mid="$mid" -v half="$(($(wc -l <"$bot") / 2))" \
        '{ print } NR == half { print "screenshot " mid; print "wait 2"; exit }' \
        "$work/shots.awk.out"
    else
      cat "$work/shots.awk.out"
    fi
  else
    # No bot yet: fly ahead for half a second and look again four seconds later.
    printf 'wait-for hub EOnLevelInitialized 600\nwait 130\nscreenshot %s\naxis Move 0 1\nwait 30\naxis Move 0 0\nwait 240\nscreenshot %s\nwait 2\n' \
      "$start" "$mid"
  fi
}

for ((i = 0; i < count; i++)); do
  shot_script "$i" >"$work/$i.txt"
  rm -rf "$work/data"
  # Mesa keeps a few bytes of its own at exit, which a leak check cannot tell from ours.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_VIDEODRIVER=offscreen \
    SDL_AUDIODRIVER=dummy timeout 300 "$skeeter" --width 640 --height 360 --no-vsync \
    --level "$i" --scene "$assets/scenes/Gameplay.json" --script "$work/$i.txt" \
    --data-dir "$work/data" >"$work/$i.out" 2>&1 ||
    { tail -5 "$work/$i.out"; fail "level $i: the run exited with $?"; }
  for what in start mid; do
    png=$out/level$(printf %02d "$i")-$what.png
    [ -s "$png" ] || fail "level $i: no $what screenshot"
    [ "$(od -An -tx1 -N4 "$png" | tr -d ' ')" = 89504e47 ] || fail "$png is not a PNG"
    [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" = " 0 0 2 128 0 0 1 104" ] ||
      fail "$png is not 640x360"
  done
  ! cmp -s "$out/level$(printf %02d "$i")-start.png" "$out/level$(printf %02d "$i")-mid.png" ||
    fail "level $i: the start and mid-play pictures are the same"
done

if [ -n "$sheet" ]; then
  command -v montage >/dev/null || fail "montage (ImageMagick) is needed for the contact sheet"
  args=()
  for ((i = 0; i < count; i++)); do
    for what in start mid; do
      args+=(-label "Level $((i + 1)) $what" "$out/level$(printf %02d "$i")-$what.png")
    done
  done
  montage "${args[@]}" -tile 6x -geometry 256x144+3+3 -background '#1e1a26' -fill white \
    -font "$assets/fonts/Quicksand-Bold.ttf" -pointsize 13 -depth 8 -colors 256 "png8:$sheet"
fi
echo "level shots: ok ($count levels)"
