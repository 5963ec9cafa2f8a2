#!/usr/bin/env bash
# Writes docs/screenshot.png: runs the built game on a virtual display from a scratch folder,
# plays the first level by typing it, and grabs the window with xwd while the next, longer
# preview flashes its keys. The same tools drive the end-to-end tests (Xvfb, xdotool, xwd);
# ImageMagick's convert is needed only to turn the dump into a PNG.
# Usage: bash tools/screenshot.sh [built cadexa executable, default build/cadexa]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" != "--on-display" ]; then
    exe="$(realpath "${1:-$root/build/cadexa}")"
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" --on-display "$exe"
fi
exe="$2"

work="$(mktemp -d)"
game=""
finish() {
    # The game goes before the display does, so it never sees its connection cut.
    if [ -n "$game" ]; then
        kill "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT
cp "$exe" "$work/cadexa"
cp -r "$(dirname "$exe")/Sound" "$work/Sound"

SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 "$work/cadexa" &
game=$!
window=""
for _ in $(seq 1 300); do
    window="$(xdotool search --name '^Cadexa$' 2>/dev/null | head -n 1)" && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the game's window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 340 300

sleep 3 # the first preview: 3, point, 1
xdotool key 3 period 1
sleep 1.3 # into the second preview
mkdir -p "$root/docs"
xwd -silent -id "$window" > "$work/window.xwd"
convert "$work/window.xwd" "$root/docs/screenshot.png"
echo "wrote docs/screenshot.png"
