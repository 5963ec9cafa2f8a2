#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for the given number of
# seconds (default 30), starting from the seed corpus in tests/fuzz/corpus. New inputs go to a
# working corpus in build-fuzz, never into the repository. Fails on the first crash; prints the
# executions of every target and their total.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCADEXA_FUZZ=ON -DCADEXA_TESTS=OFF >/dev/null
cmake --build "$build" --target settings_fuzz sound_fuzz text_fuzz -j "$(nproc)"

total=0
# Leaks inside the system's Vorbis decoder on damaged streams are not ours to mend.
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp"
for target in settings sound text; do
    corpus="$build/corpus-$target"
    mkdir -p "$corpus"
    log="$build/$target.log"
    echo "fuzzing $target for $seconds s"
    if ! "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 -artifact_prefix="$build/$target-" \
        "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz target $target failed; the input is in $build/$target-*" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: $runs executions, no crash"
    total=$((total + runs))
done
echo "fuzzing: $total executions in total, no crash"
