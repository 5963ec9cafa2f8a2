# Sourced by make_voice.sh and check_voice.sh: the keys' file names, the English words the
# game ships, and the one way both scripts measure a word's loudness.
# Needs sox and ffmpeg.
# shellcheck shell=bash disable=SC2034 # the arrays are read by the scripts that source this

KEY_NAMES=(0 1 2 3 4 5 6 7 8 9 point)
ENGLISH_WORDS=(zero one two three four five six seven eight nine point)

# Prints "<integrated LUFS> <sample peak dBFS> <true peak dBTP>" for one sound file.
# A spoken digit is shorter than the 400 ms blocks that integrated loudness is gated in, so the
# word is measured repeated back to back for ten seconds: every block then holds speech, and
# the result is the word's K-weighted mean square over its own length, whatever that length.
measure_loudness() {
    local file=$1 repeats
    repeats="$(soxi -D "$file" | awk '{ r = int(10 / $1); print (r < 1 ? 1 : r) }')"
    sox -V1 "$file" -t wav -e floating-point -b 32 - repeat "$repeats" |
        ffmpeg -nostdin -nostats -hide_banner -f wav -i - -af ebur128=peak=sample+true -f null - 2>&1 |
        awk '/Integrated loudness:/ { s = "i" } /Sample peak:/ { s = "s" } /True peak:/ { s = "t" }
             s == "i" && $1 == "I:" { i = $2 } s == "s" && $1 == "Peak:" { sp = $2 }
             s == "t" && $1 == "Peak:" { tp = $2 }
             END { if (i == "" || sp == "" || tp == "") exit 1; print i, sp, tp }'
}
