#!/usr/bin/env bash
# Installs the Debian packages that building and playing Cadexa need; with --test, also those
# that only the tests use; with --web, those that build the browser's edition (scripts/web.sh).
# Only packages that are missing are installed, so a prepared machine is left alone. Runs as root,
# or through sudo as any other user. When another apt or dpkg is at work (an unattended upgrade,
# say), waits up to 15 minutes for it to finish.
set -euo pipefail

# Building and playing.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libgl-dev libfreetype-dev libpng-dev libvorbis-dev libogg-dev
  libgl1-mesa-dri libegl1 libegl-mesa0
  # Listening to spoken digits: the recogniser and its English model
  libpocketsphinx-dev pocketsphinx-en-us
)
for option in "$@"; do
  case $option in
    --test | --web) ;;
    *) echo "install-deps.sh: unknown option $option (--test, --web)" >&2; exit 2 ;;
  esac
done
# The tests; each group says what it serves, so another is added as a group of its own.
test_packages=(
  libgtest-dev
  # Google Benchmark, for the benchmarks of single steps (tools/bench/records_bench.cpp)
  libbenchmark-dev
  xvfb xauth xdotool x11-apps x11-utils
  dpkg-dev desktop-file-utils appstream
  # Checking the Debian package and installing it into a minimal Debian root
  lintian mmdebstrap
  # A Wayland compositor with an X11 backend, for the test of a window on a scale-2 output
  weston
  # The locale sources that the tests build a decimal-comma locale from
  locales
  # Making voice packs (tools/make_voice.sh) and checking them (tools/check_voice.sh)
  espeak-ng festival festvox-us-slt-hts sox vorbis-tools ffmpeg pocketsphinx pocketsphinx-en-us
  # Speaking digits for the listening tests and benchmark, in voices the game's own does not use
  festvox-kallpc16k festvox-kdlpc16k
  # Building and running the fuzz targets (scripts/fuzz.sh)
  clang libclang-rt-14-dev
  # The static checks (scripts/tidy.sh)
  clang-tidy
  # Drawing the architecture's picture (tools/architecture.sh), which a test remakes
  graphviz
)
# The browser's edition (scripts/web.sh).
web_packages=(
  # The compiler and Node, which runs it and the unit tests built for the browser
  emscripten nodejs
  # Unpacking the libraries' source packages (apt-get source), and GoogleTest's sources
  dpkg-dev googletest
  # Cutting the embedded fonts down to the glyphs the game draws
  fonttools
  # Minifying the program's JavaScript, and packing the site's gzip'd copies tight
  node-terser zopfli
)
if [[ " $* " == *" --test "* ]]; then packages+=("${test_packages[@]}"); fi
if [[ " $* " == *" --web "* ]]; then
  packages+=("${web_packages[@]}")
  # The browser the browser's edition is tested in
  if [[ " $* " == *" --test "* ]]; then packages+=(chromium); fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
"${as_root[@]}" "${apt_get[@]}" update -qq
"${as_root[@]}" "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
