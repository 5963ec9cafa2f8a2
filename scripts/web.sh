#!/usr/bin/env bash
# Builds the browser's edition into build-web/site/, a static folder to host anywhere, and serves
# it on 127.0.0.1 (port 8000, or --port N) until stopped, gzip'd where the browser accepts it;
# with --build-only, only builds.
# It installs what it needs from Debian's packages, builds the libraries the game links from
# Debian's source packages into build-web/prefix/ (kept: a second run reuses them), then the game
# with emcmake in build-web/. Nothing else is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
port=8000
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) build_only=true ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "web.sh: unknown option $1 (--build-only, --port N)" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh --web
# shellcheck source=scripts/web/environment.sh
source scripts/web/environment.sh

build=$PWD/build-web
prefix=$build/prefix
sources=$build/sources
# The libraries the prefix lacks or has from another recipe, by their Debian source packages.
stale=$(bash scripts/web/build-libs.sh --stale "$prefix")
if [ -n "$stale" ]; then
  mkdir -p "$sources"
  to_fetch=()
  for package in $stale; do
    compgen -G "$sources/$package-*/" >/dev/null || to_fetch+=("$package")
  done
  if [ ${#to_fetch[@]} -gt 0 ]; then
    (cd "$sources" && bash ../../scripts/web/fetch-sources.sh "${to_fetch[@]}")
  fi
  nice -n 10 bash scripts/web/build-libs.sh "$sources" "$prefix"
fi

emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCADEXA_TESTS=OFF \
  -DCADEXA_WEB_PREFIX="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$WEB_NODE"
nice -n 10 cmake --build "$build" -j "$(nproc)"
echo "web.sh: the site is in $build/site"

$build_only && exit 0
echo "web.sh: serving it on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 scripts/web/serve.py --port "$port" "$build/site"
