#!/usr/bin/env bash
# Paper rustling for the reading tasks: soft hiss with quick flutters, 2 s loop.
set -euo pipefail
out="$1"
sox -n -r 22050 -b 16 -c 1 "$out" \
  synth 2.0 pinknoise tremolo 7 90 highpass 1800 lowpass 7000 \
  gain -n -16 fade t 0.02 2.0 0.02
