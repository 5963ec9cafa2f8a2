#!/usr/bin/env bash
# Writes the small sound files the audio tests decode: 0.1 s sine tones at five rates and two
# channel layouts, a copy cut in half, WAV data under an Ogg name and an empty file.
# Needs sox and oggenc (vorbis-tools). -R and fixed serials make a re-run byte-identical.
set -euo pipefail

cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sox -R -n -r 22050 -c 1 -b 16 "$work/m22.wav" synth 0.1 sine 440 gain -6
oggenc --quiet -q 0 --serial 1 -o tone-mono-22050.ogg "$work/m22.wav"
sox -R -n -r 48000 -c 1 -b 16 "$work/m48.wav" synth 0.1 sine 440 gain -6
oggenc --quiet -q 0 --serial 2 -o tone-mono-48000.ogg "$work/m48.wav"
# A low and a high rate: the resampler holds back the largest part of the tone at these.
sox -R -n -r 8000 -c 1 -b 16 "$work/m8.wav" synth 0.1 sine 440 gain -6
oggenc --quiet -q 0 --serial 4 -o tone-mono-8000.ogg "$work/m8.wav"
sox -R -n -r 96000 -c 1 -b 16 "$work/m96.wav" synth 0.1 sine 440 gain -6
oggenc --quiet -q 0 --serial 5 -o tone-mono-96000.ogg "$work/m96.wav"
# The tone on the left, silence on the right.
sox -R -n -r 44100 -c 1 -b 16 "$work/left.wav" synth 0.1 sine 440 gain -6
sox -R -n -r 44100 -c 1 -b 16 "$work/right.wav" trim 0 0.1
sox -M "$work/left.wav" "$work/right.wav" "$work/stereo.wav"
oggenc --quiet -q 0 --serial 3 -o tone-left-44100.ogg "$work/stereo.wav"

head -c $(($(stat -c %s tone-mono-22050.ogg) / 2)) tone-mono-22050.ogg >truncated.ogg
cp "$work/m22.wav" wave-data.ogg
: >empty.ogg

# Silence just under and just over the ten seconds a digit sound may last; silence keeps them small.
sox -R -n -r 8000 -c 1 -b 16 "$work/short.wav" trim 0 9.5
oggenc --quiet -q 0 --serial 4 -o silence-9.5s.ogg "$work/short.wav"
sox -R -n -r 8000 -c 1 -b 16 "$work/long.wav" trim 0 10.5
oggenc --quiet -q 0 --serial 5 -o silence-10.5s.ogg "$work/long.wav"
