#!/usr/bin/env bash
# Measures the browser's edition against the floor page in headless Chromium (web_bench.mjs),
# then with Lighthouse (lighthouse/lighthouse.mjs, mobile and desktop): builds the site
# (scripts/web.sh --build-only), installs the browser tests' pinned puppeteer-core and the pinned
# Lighthouse, then runs the rounds. Raw figures go to OUT_DIR (web.txt, web.json,
# lighthouse.txt, lighthouse.json).
#
#   bash tools/bench/web_compare.sh OUT_DIR [ROUNDS]
#
# SITE_DIR=folder measures that built site instead of this tree's, for a before/after comparison;
# LIGHTHOUSE_ROUNDS=n runs Lighthouse n times per form factor (3).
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
(cd "$repo/tools/bench/lighthouse" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
node "$repo/tools/bench/lighthouse/lighthouse.mjs" "$site" "$out" "${LIGHTHOUSE_ROUNDS:-3}" |
  tee "$out/lighthouse.txt"
