#!/usr/bin/env bash
# A cloth rubbing a counter: muffled noise pulsing with the wiping circles, 2 s loop.
set -euo pipefail
out="$1"
sox -n -r 22050 -b 16 -c 1 "$out" \
  synth 2.0 brownnoise tremolo 2 95 highpass 300 lowpass 3000 \
  gain -n -12 fade t 0.02 2.0 0.02
