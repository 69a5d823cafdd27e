#!/usr/bin/env bash
# Running shower water for the shower and the jacuzzi: steady band of noise, 2 s loop.
set -euo pipefail
out="$1"
sox -n -r 22050 -b 16 -c 1 "$out" \
  synth 2.0 pinknoise tremolo 13 15 highpass 400 lowpass 6000 \
  gain -n -12 fade t 0.02 2.0 0.02
