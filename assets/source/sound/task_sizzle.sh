#!/usr/bin/env bash
# A pan sizzling on the stove: bright crackling noise, 2 s loop.
set -euo pipefail
out="$1"
sox -n -r 22050 -b 16 -c 1 "$out" \
  synth 2.0 whitenoise vol 0.4 tremolo 23 60 highpass 2500 lowpass 9000 \
  gain -n -14 fade t 0.02 2.0 0.02
