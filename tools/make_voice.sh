#!/usr/bin/env bash
# Makes a voice pack: the eleven spoken keys the game loads from its Sound folder, 0.ogg to
# 9.ogg and point.ogg, in any language espeak-ng speaks or in a festival voice.
#
# Usage: bash tools/make_voice.sh [--voice NAME] [--words "W0 W1 ... W9 POINT"] [--out DIR]
#                                 [--longest MS]
#   --voice    an espeak-ng voice (en-us, de, fr, en-us+f3, ...; espeak-ng --voices lists them)
#              or festival:NAME for a festival voice (festival:cmu_us_slt_arctic_hts)
#   --words    the words for 0 to 9 and the point, in that order, separated by spaces
#   --out      the folder to write to, made if missing; a file there that would change is
#              kept as NAME.ogg.bak, one that comes out the same is left alone
#   --longest  the longest a word may last, in milliseconds; longer words are sped up
# Without options it remakes the shipped English pack in assets/Sound.
#
# Every word is trimmed of silence so it sounds the moment its key is pressed, sped up where
# it is too long without a change of pitch, given a 3 ms attack, resampled to the game's
# 44100 Hz, brought to the same loudness as the other ten, and encoded as mono Ogg Vorbis.
# A re-run writes the same bytes.
# Needs espeak-ng or festival with the voice, sox, ffmpeg and oggenc (vorbis-tools).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=SCRIPTDIR/voice_common.sh
. "$root/tools/voice_common.sh"

voice=festival:cmu_us_slt_arctic_hts
words=("${ENGLISH_WORDS[@]}")
out="$root/assets/Sound"
# The preview's shortest gap between keys is 180 ms: a word this short has said all of itself
# by then but its fading end.
longest_ms=230

usage() {
    sed -n '5,13p' "$0" | sed 's/^# \{0,1\}//'
}

while [ $# -gt 0 ]; do
    case $1 in
    -h | --help) usage && exit 0 ;;
    --voice | --words | --out | --longest)
        if [ $# -lt 2 ]; then
            echo "make_voice.sh: $1 needs a value" >&2
            exit 2
        fi
        ;;
    *)
        echo "make_voice.sh: unknown option '$1' (--help lists them)" >&2
        exit 2
        ;;
    esac
    case $1 in
    --voice) voice=$2 ;;
    --words) read -r -a words <<<"$2" ;;
    --out) out=$2 ;;
    --longest) longest_ms=$2 ;;
    esac
    shift 2
done
if [ ${#words[@]} -ne ${#KEY_NAMES[@]} ]; then
    echo "make_voice.sh: --words needs ${#KEY_NAMES[@]} words (0 to 9, then the point), got ${#words[@]}" >&2
    exit 2
fi
if ! [[ $longest_ms =~ ^[0-9]+$ ]] || [ "$longest_ms" -lt 50 ] || [ "$longest_ms" -gt 5000 ]; then
    echo "make_voice.sh: --longest must be a whole number of milliseconds from 50 to 5000, got '$longest_ms'" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

synthesise() { # synthesise <word> <wav file>
    if [[ $voice == festival:* ]]; then
        printf '%s\n' "$1" >"$work/word.txt"
        text2wave -eval "(voice_${voice#festival:})" -o "$2" "$work/word.txt" 2>"$work/engine.err" || true
    else
        espeak-ng -v "$voice" -w "$2" "$1" 2>"$work/engine.err" || true
    fi
    # festival reports an unknown voice and still exits with 0, writing nothing.
    if [ ! -s "$2" ] || [ "$(soxi -s "$2" 2>/dev/null || echo 0)" -eq 0 ]; then
        echo "make_voice.sh: voice '$voice' could not say '$1': $(grep -v '^$' "$work/engine.err" | tail -n 1)" >&2
        exit 1
    fi
}

# Pass 1: each word shaped and measured, in floating point so that nothing clips before
# pass 2 sets the level.
for i in "${!KEY_NAMES[@]}"; do
    key=${KEY_NAMES[$i]}
    synthesise "${words[$i]}" "$work/$key-raw.wav"
    # Peak at -6 dBFS, leaving headroom for the steps that follow; then trimmed at 50 dB below
    # that peak: under the quietest consonant onsets (the f of "four" lies about 30 dB below
    # its vowel), over the synthesisers' noise floor.
    sox "$work/$key-raw.wav" -e floating-point -b 32 "$work/$key-trimmed.wav" gain -n -6 \
        silence 1 0.002 0.15% reverse silence 1 0.01 0.15% reverse
    # sox's tempo keeps the pitch; a word already short enough keeps its own pace.
    tempo="$(awk -v s="$(soxi -D "$work/$key-trimmed.wav")" -v ms="$longest_ms" \
        'BEGIN { t = s * 1000 / ms; printf "%.4f", (t > 1 ? t : 1) }')"
    # A second pass, because the fade-out needs the trimmed length up front.
    sox "$work/$key-trimmed.wav" "$work/$key-shaped.wav" \
        tempo -s "$tempo" rate -v 44100 channels 1 fade q 0.003 -0 0.01
    measure_loudness "$work/$key-shaped.wav" >"$work/$key.level"
done

# Pass 2: one loudness for all eleven: -16 LUFS, or less where a word's true peak would
# otherwise come closer than 1.5 dB to full scale (the encoder adds a little overshoot; the
# decoded peak must stay at or below -1 dBFS).
target="$(cat "$work"/*.level | awk '{ h = $1 - 1.5 - $3; if (NR == 1 || h < t) t = h }
                                      END { print (t > -16 ? -16 : t) }')"
for key in "${KEY_NAMES[@]}"; do
    gain="$(awk -v t="$target" '{ print t - $1 }' "$work/$key.level")"
    # -R seeds the dither, and the fixed stream serial makes the Ogg pages the same: a re-run
    # writes byte-identical files.
    sox -R "$work/$key-shaped.wav" -b 16 "$work/$key.wav" gain "$gain"
    oggenc --quiet -q 4 --serial 1 -o "$work/$key.ogg" "$work/$key.wav"
done

# A file that comes out the same is not touched: a newer time on it would make the build copy
# it over a pack of the player's own in the build folder.
mkdir -p "$out"
for key in "${KEY_NAMES[@]}"; do
    cmp -s "$work/$key.ogg" "$out/$key.ogg" && continue
    [ -f "$out/$key.ogg" ] && mv "$out/$key.ogg" "$out/$key.ogg.bak"
    cp "$work/$key.ogg" "$out/$key.ogg"
done
