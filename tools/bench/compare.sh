#!/usr/bin/env bash
# Measures the game against the floor programs with the measurement harness, side by side, and
# runs the in-process benchmark. Builds a Release game, cadexa_bench and fill_floor from this
# tree in build-bench/, lays the programs out as the harness takes them, and writes every raw
# figure to OUT_DIR.
#
#   bash tools/bench/compare.sh HARNESS_DIR OUT_DIR [ROUNDS]
#
# HARNESS_DIR is a built copy of the harness (its `make` has made spy.so, spyexec and
# floor_app). GAME_DIR=folder measures that game folder (an executable and its Sound folder)
# instead of this tree's, for a before/after comparison; the fill floor is always this tree's.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: bash tools/bench/compare.sh HARNESS_DIR OUT_DIR [ROUNDS]" >&2
  exit 2
fi
harness=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
rounds=${3:-15}
repo=$(cd "$(dirname "$0")/../.." && pwd)
build="$repo/build-bench"

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCADEXA_TESTS=OFF -DCADEXA_BENCH=ON \
  > /dev/null
cmake --build "$build" -j2 --target cadexa cadexa_bench fill_floor > /dev/null

rm -rf "$out/game" "$out/fill_floor"
if [ -n "${GAME_DIR:-}" ]; then
  cp -r "$GAME_DIR" "$out/game"
else
  mkdir "$out/game"
  cp -r "$build/cadexa" "$build/Sound" "$out/game/"
fi
cp -r "$build/fill_floor" "$out/fill_floor"
cp "$harness/floor_app/sound.ogg" "$out/fill_floor/"
# The pixels the game's idle screen fills, which the fill floor draws every frame.
(cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" ./cadexa_bench --footprint \
  > "$out/fill_floor/footprint.txt")

run() {
  local name=$1
  shift
  "$harness/run.sh" --rounds "$rounds" --json "$out/$name.json" "$@" > "$out/$name.txt"
  echo "$name:"
  cat "$out/$name.txt"
}
# Key 3 after swap 150: mostly frames in which nothing changes, then a flash.
run game-vs-floor "$out/game" "$harness/floor_app"
run game-vs-fill-floor "$out/game" "$out/fill_floor"
# Right arrow held from swap 50: the keypad moves, so every measured frame changes.
run moving-vs-fill-floor --key Right --key-frame 50 --env SPY_HOLD_FRAMES=1000 \
  "$out/game" "$out/fill_floor"

if [ -z "${GAME_DIR:-}" ]; then
  (cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" ./cadexa_bench > "$out/cadexa_bench.txt")
  echo "cadexa_bench:"
  cat "$out/cadexa_bench.txt"
fi
