#!/usr/bin/env bash
# Installs the Debian packages that building and playing Cadexa need; with --test, also those
# that only the tests use; with --web, those that build the browser's edition (scripts/web.sh).
# Only packages that are missing are installed, so a prepared machine is left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libgl-dev libfreetype-dev libpng-dev libvorbis-dev libogg-dev
  libgl1-mesa-dri libegl1 libegl-mesa0
)
for option in "$@"; do
  case $option in
    --test | --web) ;;
    *) echo "install-deps.sh: unknown option $option (--test, --web)" >&2; exit 2 ;;
  esac
done
if [[ " $* " == *" --test "* ]]; then
  packages+=(
    libgtest-dev
    xvfb xauth xdotool x11-apps x11-utils
    dpkg-dev desktop-file-utils appstream
    # The locale sources that the tests build a decimal-comma locale from
    locales
    # Making voice packs (tools/make_voice.sh) and checking them (tools/check_voice.sh)
    espeak-ng festival festvox-us-slt-hts sox vorbis-tools ffmpeg pocketsphinx pocketsphinx-en-us
    # Building and running the fuzz targets (scripts/fuzz.sh)
    clang libclang-rt-14-dev
  )
fi
if [[ " $* " == *" --web "* ]]; then
  packages+=(
    # The compiler and Node, which runs it and the unit tests built for the browser
    emscripten nodejs
    # Unpacking the libraries' source packages (apt-get source), and GoogleTest's sources
    dpkg-dev googletest
  )
  # The browser the browser's edition is tested in
  [[ " $* " == *" --test "* ]] && packages+=(chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
