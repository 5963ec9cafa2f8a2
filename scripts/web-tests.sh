#!/usr/bin/env bash
# The browser's edition in the test command: builds it (scripts/web.sh --build-only), runs the
# unit suites built as wasm32 under Node (scripts/web/unit-tests.sh), then plays the built site
# in Debian's headless Chromium (tests/browser, npm's puppeteer-core as its lock file pins it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --web --test
bash scripts/web.sh --build-only
bash scripts/web/unit-tests.sh
cd tests/browser
npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
node browser_test.mjs ../../build-web/site
