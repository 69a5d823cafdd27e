#!/usr/bin/env bash
# A script played in an offscreen window: its two screenshot lines save two different frames
# of the turning demo room, and the run ends with the script. Usage: windowed_script.sh SKEETER
set -euo pipefail
skeeter=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'wait 2\nscreenshot %s/first.png\nwait 40\nscreenshot %s/later.png\nwait 1\n' "$dir" "$dir" \
  >"$dir/shots.txt"
# Mesa unloads with the window at exit and keeps a few bytes of its own then, which a leak
# check cannot tell from ours; the tests that share one window keep the check on.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_VIDEODRIVER=offscreen \
  timeout 120 "$skeeter" --scene demo --width 320 --height 180 --no-vsync --data-dir "$dir/data" \
  --script "$dir/shots.txt" >"$dir/out.txt" 2>&1 ||
  { echo "FAIL: the run exited with $?"; tail -5 "$dir/out.txt"; exit 1; }
for shot in first later; do
  [ -s "$dir/$shot.png" ] || { echo "FAIL: no $shot.png"; exit 1; }
  # The PNG's header: its signature, then width and height as big-endian words.
  [ "$(od -An -tx1 -N4 "$dir/$shot.png" | tr -d ' ')" = 89504e47 ] ||
    { echo "FAIL: $shot.png is not a PNG"; exit 1; }
  [ "$(od -An -tu1 -j16 -N8 "$dir/$shot.png" | tr -s ' ')" = " 0 0 1 64 0 0 0 180" ] ||
    { echo "FAIL: $shot.png is not 320x180"; exit 1; }
done
! cmp -s "$dir/first.png" "$dir/later.png" || { echo "FAIL: the two frames are the same"; exit 1; }
[ "$(grep -c 'Screenshot saved' "$dir/out.txt")" -eq 2 ] || { echo "FAIL: not two screenshots"; exit 1; }
echo "windowed script: ok"
