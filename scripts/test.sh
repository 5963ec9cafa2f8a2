#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# The tests that open real windows run on a virtual X display with Mesa's software OpenGL.
# Before them clang-tidy looks over the sources (scripts/tidy.sh) and the libFuzzer targets run
# briefly (scripts/fuzz.sh), when clang is there, and the browser's edition is built and tested
# (scripts/web-tests.sh). Warnings in the project's own code are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCADEXA_SANITIZE=ON -DCADEXA_STRICT=ON
cmake --build build-test -j "$(nproc)"
bash scripts/tidy.sh
if command -v clang++ >/dev/null 2>&1; then
    bash scripts/fuzz.sh 30
fi
# The browser's edition: its build and the site in headless Chromium.
bash scripts/web-tests.sh
cd build-test
# -noreset: by default the display server starts afresh whenever its last client leaves, and a
# window test starting just then finds no display.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$(nproc)"
