#!/usr/bin/env bash
# Soup being slurped from a spoon once in a 2.4 s loop: a short rising gurgle, then quiet.
set -euo pipefail
out="$1"
sox -n -r 22050 -b 16 -c 1 "$out" \
  synth 0.45 pinknoise synth 0.45 sine fmod 300-900 \
  lowpass 2500 highpass 200 tremolo 28 70 fade t 0.05 0.45 0.1 \
  pad 0.1 1.85 gain -n -10
