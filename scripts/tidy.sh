#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file of src/, compiled as in a
# configure of its own (build-tidy), which needs no build. Fails when it finds anything.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-tidy
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCADEXA_TESTS=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# clang-tidy counts what it finds in system headers and then hides it; only those counts go.
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$PWD/src/" 2> >(grep -v ' warnings\? generated\.$' >&2)
echo "clang-tidy: no findings in src/"
