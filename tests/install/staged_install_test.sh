#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts exactly the listed files there: the executable,
# the sounds, the desktop entry, the metadata, the icons, the manual page and the licences.
set -euo pipefail
build_dir=$1 expected=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f -printf '%P\n' | sort) | diff -u <(sort "$expected") - &&
  echo "installed as listed"
