#!/usr/bin/env bash
# Builds the game in build/ and starts it. The build folder is a runnable copy of the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCADEXA_TESTS=OFF
cmake --build build --target cadexa -j "$(nproc)"
exec ./build/cadexa
