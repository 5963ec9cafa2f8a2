#!/usr/bin/env bash
# The build's copy of the digit sounds: what is missing or older than the shipped file is
# copied, and a sound the player changed or added in the build folder stays as it is.
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir shipped
for name in 1 2 3 4; do printf 'shipped %s' "$name" > "shipped/$name.ogg"; done
touch -d '2024-01-01 12:00' shipped/*.ogg
copy() { cmake -DSOURCE="$work/shipped" -DDESTINATION="$work/build/Sound" -P "$script"; }

failures=0
expect() { # file, content
  local got
  got=$(cat "build/Sound/$1" 2>/dev/null || echo '<missing>')
  if [ "$got" != "$2" ]; then
    echo "FAIL: build/Sound/$1 holds '$got', expected '$2'" >&2
    failures=$((failures + 1))
  fi
}

copy
for name in 1 2 3 4; do expect "$name.ogg" "shipped $name"; done

printf 'mine' > build/Sound/1.ogg                   # changed by the player, so newer
rm build/Sound/2.ogg                                 # lost
printf 'stale' > build/Sound/3.ogg
touch -d '2023-01-01 12:00' build/Sound/3.ogg        # older than the shipped one
printf 'same time' > build/Sound/4.ogg
touch -d '2024-01-01 12:00' build/Sound/4.ogg        # as old as the shipped one
printf 'extra' > build/Sound/voice.ogg               # a file of the player's own
copy

expect 1.ogg 'mine'
expect 2.ogg 'shipped 2'
expect 3.ogg 'shipped 3'
expect 4.ogg 'same time'
expect voice.ogg 'extra'
[ "$failures" -eq 0 ] && echo "all cases passed"
exit "$failures"
