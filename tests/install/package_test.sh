#!/usr/bin/env bash
# The Debian package as a new player meets it, on a system of its own: a minimal Debian root
# (no Mesa, no X) made once with mmdebstrap and kept in the build folder, copied afresh for each
# run. apt-get installs the package there with what it depends on and recommends; a new
# unprivileged user starts the game from a login shell, on an X display of the host, and the
# first run must write that user's settings file and open the window. The host's own packages
# are never touched, and the copy is removed again whatever step fails.
# Usage: package_test.sh <package build dir> <cache dir>
# Making and entering the root needs root: as any other user the test is skipped (status 77).
set -euo pipefail
package_dir=$1 cache=$2

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing the .deb into a root of its own needs root; run the tests as root." >&2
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

debs=("$package_dir"/cadexa_*.deb)
[ -f "${debs[0]}" ] || fail "no cadexa_*.deb in $package_dir"
deb=${debs[0]}
for field in Depends Recommends; do echo "$field: $(dpkg-deb --field "$deb" "$field")"; done
# SDL and the C library come from dpkg-shlibdeps; GL and EGL, loaded at run time, are named.
depends=$(dpkg-deb --field "$deb" Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
for library in libc6 libsdl2-2.0-0 libgl1 libegl1; do
  grep -qx "$library" <<<"$depends" || fail "the package does not depend on $library"
done
grep -qw libgl1-mesa-dri <<<"$(dpkg-deb --field "$deb" Recommends)" ||
  fail "the package does not recommend Mesa's drivers"

# Debian's entries among the host's package sources, one "URI suite" a line: those of this
# release (its suite, -updates, -security), whether written one a line or in deb822 stanzas.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
debian_sources() {
  local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    if [[ $file == *.sources ]]; then
      awk 'BEGIN { RS = ""; FS = "\n" }
        { types = uris = suites = ""
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^Types:/) types = substr($i, 7)
            if ($i ~ /^URIs:/) uris = substr($i, 6)
            if ($i ~ /^Suites:/) suites = substr($i, 8)
          }
          if (types !~ /(^| )deb( |$)/) next
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b] }' "$file"
    else
      sed -E -n 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+).*/\2 \3/p' "$file"
    fi
  done | awk -v c="$codename" '$2 == c || $2 == c "-updates" || $2 == c "-security"'
}
sources=$(debian_sources)
mirror=$(awk -v c="$codename" '$2 == c { print $1; exit }' <<<"$sources")
[ -n "$mirror" ] || fail "no Debian $codename entry in the host's package sources"

base=$cache/minbase-$codename
archives=$cache/archives
if [ ! -x "$base/usr/bin/apt-get" ]; then
  step "making a minimal $codename root in $base from $mirror (once; kept for later runs)"
  rm -rf "$base" "$base.new"
  # mmdebstrap makes the root's own folder, not the folders above it.
  mkdir -p "$cache"
  mmdebstrap --quiet --variant=minbase --mode=root "$codename" "$base.new" "$mirror" ||
    fail "mmdebstrap could not make the root"
  mv "$base.new" "$base"
fi
mkdir -p "$archives/partial"

work=$(mktemp -d "$cache/run.XXXXXX")
root=$work/root
user=player
xvfb_pid='' game_pid=''
cleanup() {
  local status=$?
  set +e
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  # The root's mounts live in the namespaces of the commands below and ended with them.
  rm -rf --one-file-system "$work"
  exit "$status"
}
trap cleanup EXIT

# Runs a command inside the copy with its own /proc and the shared package cache, mounted in a
# mount namespace of its own, so nothing stays mounted once the command ends.
in_root() {
  unshare --mount --propagation private -- sh -c '
    root=$1 archives=$2; shift 2
    mount -t proc proc "$root/proc" && mount --bind "$archives" "$root/var/cache/apt/archives" &&
      exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
  ' sh "$root" "$archives" "$@"
}

step "copying the minimal root"
cp -a "$base" "$root"
while read -r uri suite; do echo "deb $uri $suite main"; done <<<"$sources" \
  >"$root/etc/apt/sources.list"
in_root dpkg-query -W libgl1-mesa-dri >/dev/null 2>&1 && fail "the minimal root has Mesa already"

step "installing $(basename "$deb") with its dependencies"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
in_root apt-get install -y -qq "/tmp/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
in_root dpkg -L cadexa | while read -r path; do [ -f "$root$path" ] && echo "${path#/usr/}"; done \
  | sort | diff -u <(sort "$package_dir/packaging/installed_files.txt") - ||
  fail "the package's files differ from the list"

step "a new user, $user, asks for help from a login shell"
in_root useradd --create-home --shell /bin/sh "$user"
# A login shell, so the player gets Debian's own PATH for users.
as_player() { in_root runuser --login "$user" --command "$1"; }
[ "$(as_player 'command -v cadexa')" = /usr/games/cadexa ] || fail "cadexa is not /usr/games/cadexa"
[ "$(as_player 'cadexa --version')" = "cadexa $(dpkg-deb --field "$deb" Version | cut -d- -f1)" ] ||
  fail "cadexa --version printed '$(as_player 'cadexa --version')'"
help=$(as_player 'cadexa --help')
for text in /home/$user/.config/cadexa/settings.ini /usr/share/cadexa/Sound 'hold Escape' \
  'Preview Time=40'; do
  grep -qF "$text" <<<"$help" || fail "--help lacks '$text': $help"
done
[ ! -e "$root/home/$user/.config" ] || fail "--help made ~/.config"

step "the player starts the game"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
poll 30 test -s "$work/display" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
# The X server's abstract socket reaches into the chroot, which shares the host's network.
display=:$(cat "$work/display")
timeout --kill-after=10 300 unshare --mount --propagation private -- sh -c '
  mount -t proc proc "$1/proc" && exec chroot "$1" runuser --login "$2" --command "$3"' \
  sh "$root" "$user" "DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy exec cadexa" \
  </dev/null >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

home=$root/home/$user
settings=$home/.config/cadexa/settings.ini
poll 60 cmp -s "$settings" "$(dirname "$0")/../support/first_run_settings.ini" ||
  { cat "$work/game.err"; fail "$settings did not get the first-run settings"; }
uid=$(in_root id -u "$user")
[ "$(stat -c '%a %u' "$home/.config/cadexa")" = "700 $uid" ] ||
  fail "~/.config/cadexa is $(stat -c '%a %u' "$home/.config/cadexa"), not 700 $uid"
[ "$(stat -c %u "$settings")" = "$uid" ] || fail "$settings is not the player's"
[ ! -e "$root/usr/games/settings.ini" ] || fail "the game wrote beside its installed executable"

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
echo "the package installed on a minimal $codename root and played as $user"
