#!/usr/bin/env bash
# Measures the browser's edition against the floor page in headless Chromium (web_bench.mjs):
# builds the site (scripts/web.sh --build-only), installs the browser tests' pinned
# puppeteer-core, then runs the rounds. Raw figures go to OUT_DIR (web.txt, web.json).
#
#   bash tools/bench/web_compare.sh OUT_DIR [ROUNDS]
#
# SITE_DIR=folder measures that built site instead of this tree's, for a before/after comparison.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: bash tools/bench/web_compare.sh OUT_DIR [ROUNDS]" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
rounds=${2:-15}
repo=$(cd "$(dirname "$0")/../.." && pwd)

bash "$repo/scripts/install-deps.sh" --web --test
if [ -z "${SITE_DIR:-}" ]; then
  bash "$repo/scripts/web.sh" --build-only > "$out/web-build.log"
  site=$repo/build-web/site
else
  site=$(cd "$SITE_DIR" && pwd)
fi
(cd "$repo/tests/browser" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
node "$repo/tools/bench/web_bench.mjs" "$site" "$out" "$rounds"
