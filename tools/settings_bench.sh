#!/usr/bin/env bash
# Builds the settings benchmark in a Release build (build-bench) and runs it: reading, filling in
# and rewriting settings files of 4 to 15 MB, each in a process of its own, with the rate and the
# peak memory over the process's baseline, and a 100 MB file that is refused unread.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCADEXA_TESTS=OFF >/dev/null
cmake --build build-bench --target settings_bench -j "$(nproc)" >/dev/null
# The rewrite reports nothing for these files; stderr stays for real failures.
build-bench/tools/settings_bench
