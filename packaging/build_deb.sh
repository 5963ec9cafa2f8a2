#!/usr/bin/env bash
# Builds the Debian package in a Release build folder of its own: installed under /usr with the
# executable in /usr/games, compiled with Debian's hardening flags (dpkg-buildflags: stack
# protector, fortified functions, full RELRO with immediate binding, PIE), then packed by CPack.
# Prints the path of the .deb.
# Usage: packaging/build_deb.sh [build dir]   (default: build-deb beside the sources)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build-deb}

# Run from the source folder, so that the file-prefix map makes the paths in the binary relative.
flags=$(cd "$source_dir" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)
eval "$flags"
# CMake reads no CPPFLAGS, so the preprocessor's flags (fortify) join the compilers'.
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCADEXA_SANITIZE=OFF \
  -DCADEXA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >&2
cmake --build "$build_dir" -j "$(nproc)" >&2
rm -f "$build_dir"/cadexa_*.deb
(cd "$build_dir" && cpack -G DEB >&2)
debs=("$build_dir"/cadexa_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no cadexa_*.deb in $build_dir" >&2; exit 1; }
echo "${debs[0]}"
