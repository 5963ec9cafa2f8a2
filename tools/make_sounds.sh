#!/usr/bin/env bash
# Writes the spoken digit sounds into assets/Sound/: 0.ogg .. 9.ogg and point.ogg.
# Each word is synthesised with espeak-ng, trimmed of leading and trailing silence so a key
# sounds the moment it is pressed, faded at both ends against clicks, normalised to -1 dBFS
# and encoded as mono Ogg Vorbis. Needs espeak-ng, sox and oggenc (vorbis-tools).
set -euo pipefail

VOICE=en-us
RATE=190 # words per minute: keeps every word under half a second while staying clear
SAMPLE_RATE=22050

out_dir="$(cd "$(dirname "$0")/.." && pwd)/assets/Sound"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out_dir"

speak() { # speak <file stem> <word>
    local stem=$1 word=$2
    espeak-ng -v "$VOICE" -s "$RATE" -w "$work/$stem-raw.wav" "$word"
    sox "$work/$stem-raw.wav" "$work/$stem-trimmed.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
    # A second pass, because the fade-out needs the trimmed length up front. -R seeds the
    # dither, and a fixed stream serial follows, so a re-run is byte-identical.
    sox -R "$work/$stem-trimmed.wav" -r "$SAMPLE_RATE" -c 1 -b 16 "$work/$stem.wav" \
        fade q 0.003 -0 0.01 gain -n -1
    oggenc --quiet -q 4 --serial 1 -o "$out_dir/$stem.ogg" "$work/$stem.wav"
}

words=(zero one two three four five six seven eight nine)
for digit in "${!words[@]}"; do
    speak "$digit" "${words[$digit]}"
done
speak point point
