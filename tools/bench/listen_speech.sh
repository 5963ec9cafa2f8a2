#!/usr/bin/env bash
# Speaks digit strings for the listening benchmark (listen_bench): festival's kal_diphone and
# ked_diphone, each as it is and changed with sox as people differ (pitch 3 semitones up and
# down, 15 % slower and faster, room noise 20 dB below the voice), plus a minute of silence and
# one of room noise. Writes OUT/*.raw (16 kHz mono signed 16-bit, as the game captures) and
# OUT/manifest.txt: one line per file, its name, then each word with the second its sound ends.
set -euo pipefail
out=${1:?usage: listen_speech.sh OUTDIR}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Digit strings as players recite them: constants with their point, one with "oh" for zero.
strings=(
  "3.14159265" "2.71828182" "1.41421356" "0.57721566" "6.62606824" "9.80665" "1.61803398"
  "299792458" "8.31446261" "6.02214076" "1.7320508" "4.6692016" "2.50290787" "1.2020569"
)
word_of() {
  case $1 in
    .) echo point ;; 0) echo zero ;; 1) echo one ;; 2) echo two ;; 3) echo three ;; 4) echo four ;;
    5) echo five ;; 6) echo six ;; 7) echo seven ;; 8) echo eight ;; 9) echo nine ;;
  esac
}
words_of() {
  local s=$1 words=() i
  for ((i = 0; i < ${#s}; i++)); do words+=("$(word_of "${s:i:1}")"); done
  echo "${words[*]}"
}

raw() { sox "$1" -r 16000 -c 1 -b 16 -e signed-integer -t raw "$2"; }
rms_db() { sox "$1" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}'; }

: > "$out/manifest.txt"
for voice in kal_diphone ked_diphone; do
  n=0
  for s in "${strings[@]}"; do
    n=$((n + 1))
    text=$(words_of "$s")
    # The fourth string says "oh" for its zeros, as many people do.
    [ "$n" -eq 4 ] && text=${text//zero/oh}
    base="$work/$voice-$n"
    # The words' end times come from festival's own segmentation of the utterance it speaks.
    festival -b <(printf '(voice_%s)\n(set! u (utt.synth (Utterance Text "%s")))\n(utt.save.wave u "%s.wav" (quote riff))\n(mapcar (lambda (w) (format t "%%s:%%f\\n" (item.name w) (item.feat w "word_end"))) (utt.relation.items u (quote Word)))\n' \
      "$voice" "$text" "$base") > "$base.ends"
    ends=$(tr '\n' ' ' < "$base.ends")
    scaled() { awk -v f="$1" '{ for (i = 1; i <= NF; i++) { split($i, p, ":"); printf "%s:%.4f ", p[1], p[2] / f } }' <<< "$ends"; }
    # Half a second of room before and after, as a microphone hears it.
    sox "$base.wav" "$base-padded.wav" pad 0.5 0.5
    plain=$(scaled 1 | awk '{ for (i = 1; i <= NF; i++) { split($i, p, ":"); printf "%s:%.4f ", p[1], p[2] + 0.5 } }')
    for change in plain pitch+3 pitch-3 tempo0.85 tempo1.15 noise; do
      name="$voice-$change-$n.raw"
      case $change in
        plain) raw "$base-padded.wav" "$out/$name"; echo "$name $plain" >> "$out/manifest.txt" ;;
        pitch+3) sox -G "$base-padded.wav" "$work/c.wav" pitch 300; raw "$work/c.wav" "$out/$name"
          echo "$name $plain" >> "$out/manifest.txt" ;;
        pitch-3) sox -G "$base-padded.wav" "$work/c.wav" pitch -300; raw "$work/c.wav" "$out/$name"
          echo "$name $plain" >> "$out/manifest.txt" ;;
        tempo*) f=${change#tempo}
          sox -G "$base-padded.wav" "$work/c.wav" tempo -s "$f"; raw "$work/c.wav" "$out/$name"
          echo "$name $(awk -v f="$f" '{ for (i = 1; i <= NF; i++) { split($i, p, ":"); printf "%s:%.4f ", p[1], p[2] / f } }' <<< "$plain")" >> "$out/manifest.txt" ;;
        noise)
          seconds=$(soxi -D "$base-padded.wav")
          sox -n -r 16000 -c 1 -b 16 "$work/n.wav" synth "$seconds" pinknoise
          gain=$(awk -v v="$(rms_db "$base.wav")" -v n="$(rms_db "$work/n.wav")" 'BEGIN { print v - 20 - n }')
          sox "$work/n.wav" "$work/n2.wav" gain "$gain"
          sox -m "$base-padded.wav" "$work/n2.wav" "$work/c.wav"
          raw "$work/c.wav" "$out/$name"; echo "$name $plain" >> "$out/manifest.txt" ;;
      esac
    done
  done
done

# A minute of a quiet room, and one of room noise as loud as in the noisy strings above.
sox -n -r 16000 -c 1 -b 16 -e signed-integer -t raw "$out/silence.raw" synth 60 whitenoise gain -70
voice_db=$(rms_db "$work/kal_diphone-1.wav")
sox -n -r 16000 -c 1 -b 16 "$work/n.wav" synth 60 pinknoise
sox "$work/n.wav" "$work/n2.wav" gain "$(awk -v v="$voice_db" -v n="$(rms_db "$work/n.wav")" 'BEGIN { print v - 20 - n }')"
raw "$work/n2.wav" "$out/noise.raw"
echo "silence.raw" >> "$out/manifest.txt"
echo "noise.raw" >> "$out/manifest.txt"
