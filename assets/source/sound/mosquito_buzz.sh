#!/usr/bin/env bash
# The mosquito's looping wing buzz: two detuned saw tones with a fast flutter, 1 s long,
# faded in and out by a few milliseconds so the loop point does not click.
set -euo pipefail
out="$1"
sox -n -r 22050 -b 16 -c 1 "$out" \
  synth 1.0 sawtooth 520 sawtooth mix 533 \
  vol 0.4 tremolo 38 35 lowpass 2600 highpass 180 \
  gain -n -6 fade t 0.01 1.0 0.01
