#!/usr/bin/env bash
# Checks a voice pack the way the preview plays it. Each word is cut 180 ms after its start with
# a 5 ms fade, as when the next key cuts it off, and must still be recognised by pocketsphinx,
# restricted to the eleven English words; so must each whole word. The words' loudness and
# peaks are measured too. Exits with 1 unless all eleven are recognised both ways, the loudest
# and the quietest word are at most 1 LU apart, no sample peak is above -1 dBFS and every file
# is at 44100 Hz.
#
# Usage: bash tools/check_voice.sh [--levels-only] [--cut MS] [DIR]
#   DIR            the pack, default assets/Sound
#   --levels-only  no recogniser, for a pack in another language
#   --cut MS       where words are cut, default 180
# Needs sox, ffmpeg and, unless --levels-only, pocketsphinx and pocketsphinx-en-us.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=SCRIPTDIR/voice_common.sh
. "$root/tools/voice_common.sh"

MODEL=/usr/share/pocketsphinx/model/en-us

dir="$root/assets/Sound"
cut_ms=180
recognise=1
while [ $# -gt 0 ]; do
    case $1 in
    -h | --help) sed -n '9,13p' "$0" | sed 's/^# \{0,1\}//' && exit 0 ;;
    --levels-only) recognise=0 ;;
    --cut)
        if [ $# -lt 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
            echo "check_voice.sh: --cut needs a whole number of milliseconds" >&2
            exit 2
        fi
        cut_ms=$2
        shift
        ;;
    -*)
        echo "check_voice.sh: unknown option '$1' (--help lists them)" >&2
        exit 2
        ;;
    *) dir=$1 ;;
    esac
    shift
done
if [ $recognise -eq 1 ] && { ! command -v pocketsphinx_batch >/dev/null || [ ! -d "$MODEL" ]; }; then
    echo "check_voice.sh: the recogniser needs pocketsphinx and pocketsphinx-en-us" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/whole" "$work/cut"
cut_s="$(awk -v ms="$cut_ms" 'BEGIN { print ms / 1000 }')"

# One line per key: key, rate, seconds, LUFS, sample peak, true peak.
for key in "${KEY_NAMES[@]}"; do
    file="$dir/$key.ogg"
    if ! soxi "$file" >/dev/null 2>&1; then
        echo "check_voice.sh: $file is missing or not a sound file" >&2
        exit 1
    fi
    levels="$(measure_loudness "$file")"
    echo "$key $(soxi -r "$file") $(soxi -D "$file") $levels" >>"$work/levels"
    # The acoustic model is trained on 16 kHz speech; the padding gives it silence on either
    # side to tell the word from. -R fixes the dither: the recogniser's choice between two
    # close words can turn on it.
    sox -V1 -R "$file" -r 16000 -c 1 -b 16 "$work/whole/$key.wav" pad 0.3 0.3
    sox -V1 -R "$file" -r 16000 -c 1 -b 16 "$work/cut/$key.wav" \
        trim 0 "$cut_s" fade t 0 "$cut_s" 0.005 pad 0.3 0.3
done

# Writes <folder>.heard: one "<key> <word heard>" line per key, "-" where nothing was heard.
hear() { # hear <folder>
    printf '%s\n' "${KEY_NAMES[@]}" >"$work/keys"
    local alternatives
    alternatives="$(printf '%s|' "${ENGLISH_WORDS[@]}")"
    alternatives=${alternatives%|}
    grep -E "^(${alternatives})(\([0-9]\))?[[:space:]]" "$MODEL/cmudict-en-us.dict" >"$work/words.dict"
    printf '#JSGF V1.0;\ngrammar keys;\npublic <word> = %s;\n' \
        "${alternatives//|/ | }" >"$work/keys.gram"
    pocketsphinx_batch -hmm "$MODEL/en-us" -dict "$work/words.dict" -jsgf "$work/keys.gram" \
        -adcin yes -cepdir "$work/$1" -cepext .wav -ctl "$work/keys" -hyp "$work/$1.hyp" \
        -logfn /dev/null
    # Each hypothesis line is "[word] (<key> <score>)".
    awk '{ k = $(NF - 1); sub(/^\(/, "", k); print k, (NF > 2 ? $1 : "-") }' \
        "$work/$1.hyp" >"$work/$1.heard"
}

failed=0
if [ $recognise -eq 1 ]; then
    hear whole
    hear cut
    printf '%-6s %6s %6s %7s %7s %8s  %-6s %-6s\n' key Hz ms LUFS peak 'true pk' cut whole
else
    printf '%-6s %6s %6s %7s %7s %8s\n' key Hz ms LUFS peak 'true pk'
fi
cut_right=0
whole_right=0
for i in "${!KEY_NAMES[@]}"; do
    key=${KEY_NAMES[$i]}
    read -r _ rate seconds lufs peak true_peak < <(grep "^$key " "$work/levels")
    ms="$(awk -v s="$seconds" 'BEGIN { printf "%.0f", s * 1000 }')"
    if [ $recognise -eq 1 ]; then
        heard_cut="$(awk -v k="$key" '$1 == k { print $2 }' "$work/cut.heard")"
        heard_whole="$(awk -v k="$key" '$1 == k { print $2 }' "$work/whole.heard")"
        [ "$heard_cut" = "${ENGLISH_WORDS[$i]}" ] && cut_right=$((cut_right + 1))
        [ "$heard_whole" = "${ENGLISH_WORDS[$i]}" ] && whole_right=$((whole_right + 1))
        printf '%-6s %6s %6s %7s %7s %8s  %-6s %-6s\n' "$key" "$rate" "$ms" "$lufs" "$peak" \
            "$true_peak" "$heard_cut" "$heard_whole"
    else
        printf '%-6s %6s %6s %7s %7s %8s\n' "$key" "$rate" "$ms" "$lufs" "$peak" "$true_peak"
    fi
    if [ "$rate" != 44100 ]; then
        echo "check_voice.sh: $dir/$key.ogg is at $rate Hz, not 44100" >&2
        failed=1
    fi
done

read -r quietest loudest highest_peak < <(awk '
    NR == 1 || $4 < lo { lo = $4 } NR == 1 || $4 > hi { hi = $4 }
    NR == 1 || $5 > pk { pk = $5 } END { print lo, hi, pk }' "$work/levels")
spread="$(awk -v a="$quietest" -v b="$loudest" 'BEGIN { printf "%.1f", b - a }')"
echo "loudness $quietest to $loudest LUFS, spread $spread LU; highest sample peak $highest_peak dBFS"
if awk -v s="$spread" 'BEGIN { exit !(s > 1.0) }'; then
    echo "check_voice.sh: the words' loudness spreads over $spread LU, more than 1" >&2
    failed=1
fi
if awk -v p="$highest_peak" 'BEGIN { exit !(p > -1.0) }'; then
    echo "check_voice.sh: a sample peak of $highest_peak dBFS is above -1 dBFS" >&2
    failed=1
fi
if [ $recognise -eq 1 ]; then
    echo "recognised cut at $cut_ms ms: $cut_right/11; whole: $whole_right/11"
    if [ $cut_right -ne 11 ] || [ $whole_right -ne 11 ]; then
        echo "check_voice.sh: not every word of $dir is recognised" >&2
        failed=1
    fi
fi
exit $failed
