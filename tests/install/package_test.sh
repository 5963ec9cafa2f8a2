#!/usr/bin/env bash
# The Debian package as a user meets it: built by CPack from a Release build of its own, installed
# with apt-get, started by a new unprivileged user on an X display of its own, where the first
# run must write that user's settings file and open the window. The window is closed and the
# package, the user and the display are removed again, whatever step fails.
# Usage: package_test.sh <source dir> <version> <build dir> <installed file list>
# Installing needs root: as any other user the test is skipped (exit status 77).
set -euo pipefail
source_dir=$1 version=$2 build_dir=$3 file_list=$4

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing the .deb needs root; run the tests as root to try the package." >&2
  exit 77
fi

step() { echo "== $(date +%T) $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
# Polls a command every 0.2 s for up to $1 seconds.
poll() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}

work=$(mktemp -d)
chmod 755 "$work"
user=cxpkg$$
xvfb_pid='' game_pid=''
cleanup() {
  local status=$?
  set +e
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  id "$user" >/dev/null 2>&1 && userdel --remove "$user" 2>/dev/null
  if dpkg-query -W -f='${Status}' cadexa 2>/dev/null | grep -q 'install ok installed'; then
    apt-get remove -y -qq -o DPkg::Lock::Timeout=900 cadexa >/dev/null
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# Two runs of this test on one machine would install and remove the same package.
exec 9>"$(dirname "$(mktemp -u)")/cadexa-package-test.lock"
flock --timeout 1800 9 || fail "another package test held the lock for 30 minutes"

step "building the Release package in $build_dir"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCADEXA_SANITIZE=OFF \
  -DCADEXA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >"$work/configure.log" ||
  { cat "$work/configure.log"; fail "configuring the Release build"; }
cmake --build "$build_dir" -j2 >"$work/build.log" || { cat "$work/build.log"; fail "building"; }
rm -f "$build_dir"/cadexa_*.deb
(cd "$build_dir" && cpack -G DEB >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$build_dir"/cadexa_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no cadexa_${version}_*.deb in $build_dir"
deb=${debs[0]}
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
# Found by dpkg-shlibdeps from the executable's libraries, so SDL and libc must be there.
grep -q 'libsdl2-2.0-0' <<<"$depends" && grep -q 'libc6' <<<"$depends" ||
  fail "the package's dependencies lack SDL or the C library"

step "installing $deb"
apt-get install -y -qq -o DPkg::Lock::Timeout=900 --no-install-recommends "$deb" \
  >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
dpkg -L cadexa | while read -r path; do [ -f "$path" ] && echo "${path#/usr/}"; done | sort \
  | diff -u <(sort "$file_list") - || fail "the package's files differ from the list"

step "cadexa --version"
[ "$(command -v cadexa)" = /usr/bin/cadexa ] || fail "cadexa on the PATH is $(command -v cadexa)"
[ "$(cadexa --version)" = "cadexa $version" ] || fail "cadexa --version printed '$(cadexa --version)'"

step "a new user, $user, plays the installed game"
useradd --create-home --shell /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
as_user=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups
  env -i HOME="$home" USER="$user" PATH=/usr/local/bin:/usr/bin:/bin)
help=$("${as_user[@]}" cadexa --help)
grep -qF "$home/.config/cadexa/settings.ini" <<<"$help" || fail "--help names another settings file: $help"
grep -qF "/usr/share/cadexa/Sound" <<<"$help" || fail "--help does not name the installed sounds: $help"
[ ! -e "$home/.config" ] || fail "--help made $home/.config"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
poll 30 test -s "$work/display" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
display=:$(cat "$work/display")

timeout --kill-after=10 300 "${as_user[@]}" DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 \
  SDL_AUDIODRIVER=dummy cadexa </dev/null >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

settings=$home/.config/cadexa/settings.ini
poll 60 cmp -s "$settings" "$source_dir/tests/support/first_run_settings.ini" ||
  { cat "$work/game.err"; fail "$settings did not get the first-run settings"; }
[ "$(stat -c '%a %U' "$home/.config/cadexa")" = "700 $user" ] ||
  fail "$home/.config/cadexa is $(stat -c '%a %U' "$home/.config/cadexa"), not 700 $user"
[ "$(stat -c %U "$settings")" = "$user" ] || fail "$settings is not the user's"
[ ! -e /usr/bin/settings.ini ] || fail "the game wrote beside its installed executable"

x() { DISPLAY=$display timeout 20 "$@"; }
find_window() {
  window=$(x xdotool search --onlyvisible --name '^Cadexa$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
poll 60 find_window || { cat "$work/game.err"; fail "no Cadexa window appeared"; }
geometry=$(x xwininfo -id "$window")
grep -q 'Map State: IsViewable' <<<"$geometry" && grep -q 'Width: 500' <<<"$geometry" &&
  grep -q 'Height: 400' <<<"$geometry" || fail "the window is not a shown 500x400 one: $geometry"
# Read whole first: grep -q stops at the first match, and xprop, still writing the icon's
# picture, would then die of a broken pipe that pipefail counts as a failure.
icon=$(x xprop -id "$window" _NET_WM_ICON)
grep -q 'Icon (64 x 64)' <<<"$icon" || fail "the window has no 64x64 icon"

step "closing the window"
x xdotool windowfocus --sync "$window" keydown Escape
poll 30 game_ended || fail "the game did not end on Escape"
x xdotool keyup Escape
game_status=0
wait "$game_pid" || game_status=$?
game_pid=''
[ "$game_status" -eq 0 ] || { cat "$work/game.err"; fail "the game ended with status $game_status"; }

step "removing the package"
apt-get remove -y -qq -o DPkg::Lock::Timeout=900 cadexa >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get remove"; }
[ ! -e /usr/bin/cadexa ] && [ ! -e /usr/share/cadexa ] || fail "files of the package stayed"
echo "the package installed, played as $user and was removed"
