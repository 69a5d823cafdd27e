#!/usr/bin/env bash
# A sleeper's slow snore for the bed tasks: low rumbling noise swelling in and out once in a
# 3 s loop (breathing in, then out quietly).
set -euo pipefail
out="$1"
sox -n -r 22050 -b 16 -c 1 "$out" \
  synth 3.0 brownnoise synth 3.0 sine amod 0.333 100 \
  lowpass 500 highpass 60 gain -n -8 fade t 0.02 3.0 0.02
