#!/usr/bin/env bash
# Kills the game, again and again, at random moments of the start-up save of a settings file it
# must first back up, and then runs the same save on a full disk; nothing of the player's may be
# lost. After each kill the file is either as it was or wholly rewritten, and once it is
# rewritten a backup holds what it was; the next start then leaves exactly the file and one
# backup. On a full disk (a small tmpfs, so only as root) the file stays as it was unless it was
# wholly rewritten, and no temporary file is left.
# Bounded: KILLS rounds (default 100) and one disk-full round per size; each game run is cut at
# 60 s. The game runs without a display, so it ends by itself right after its save.
# Usage: bash tools/save_stress.sh [GAME] [KILLS]   (GAME defaults to build/cadexa)
set -euo pipefail
game=$(realpath "${1:-build/cadexa}")
kills=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "save_stress: $*" >&2
    exit 1
}

# A line with a second "=" at the end, so the game keeps a backup before it rewrites; large
# enough that the backup and the rewrite (as large again) take a while.
{
    printf '[Game]\n'
    seq 1 150000 | sed 's/.*/key&=value&/'
    printf 'String=27=18\n'
} >"$work/original.ini"

# Runs the game copy in $1 with its settings under $2 (a folder); $3 is a delay in seconds after
# which the game itself is killed, or "none" to let it end (within 60 s).
run_game() {
    local folder=$1 config=$2 delay=$3 pid
    local cut=(timeout -s KILL 60)
    [ "$delay" != none ] && cut=()
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME="$config" \
        "${cut[@]}" "$folder/cadexa" >/dev/null 2>"$work/stderr" &
    pid=$!
    if [ "$delay" != none ]; then
        sleep "$delay"
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

mkdir "$work/game"
cp "$game" "$work/game/cadexa"
settings=$work/game/settings.ini

reset() {
    rm -f "$work"/game/settings.ini*
    cp "$work/original.ini" "$settings"
}

# Some backup beside the file holds exactly the original.
backup_holds_original() {
    local backup
    for backup in "$settings".bak*; do
        [ -f "$backup" ] && cmp -s "$backup" "$work/original.ini" && return 0
    done
    return 1
}

reset
start=$(date +%s%N)
run_game "$work/game" "$work/config" none
took=$((($(date +%s%N) - start) / 1000000))
cp "$settings" "$work/rewritten.ini"
cmp -s "$work/rewritten.ini" "$work/original.ini" && fail "the game did not rewrite the file"
backup_holds_original || fail "an uncut start kept no backup"
echo "an uncut start takes $took ms; killing at random within it, $kills times"

as_was=0 rewritten=0 backed_up=0
for ((round = 1; round <= kills; round++)); do
    reset
    run_game "$work/game" "$work/config" "$(awk -v r=$RANDOM -v t="$took" \
        'BEGIN { printf "%.3f", r / 32767 * t / 1000 }')"
    if cmp -s "$settings" "$work/original.ini"; then
        as_was=$((as_was + 1))
        backup_holds_original && backed_up=$((backed_up + 1))
    elif cmp -s "$settings" "$work/rewritten.ini"; then
        rewritten=$((rewritten + 1))
        backup_holds_original || fail "round $round: rewritten without a backup of the original"
    else
        fail "round $round: the file is neither the original nor the rewrite"
    fi
    run_game "$work/game" "$work/config" none
    cmp -s "$settings" "$work/rewritten.ini" || fail "round $round: the next start did not rewrite"
    left=$(cd "$work/game" && ls settings.ini*)
    [ "$left" = $'settings.ini\nsettings.ini.bak' ] ||
        fail "round $round: the next start left $(echo $left)"
    cmp -s "$settings.bak" "$work/original.ini" || fail "round $round: the backup is not the original"
done
echo "kills: $kills rounds; file as it was $as_was times (of which $backed_up with its backup" \
    "already made), rewritten $rewritten times; nothing lost, nothing left over"

if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "disk full: skipped (needs root to mount a small tmpfs)"
    exit 0
fi
# The game's own folder read-only and without a settings file, so that it keeps its settings
# under XDG_CONFIG_HOME on the small tmpfs; each size leaves room for less or more of the backup
# and the rewrite.
rm -f "$work"/game/settings.ini*
original=$(stat -c %s "$work/original.ini")
export work original
unshare -m bash -euo pipefail -c '
    mount --bind "$work/game" "$work/game"
    mount -o remount,ro,bind "$work/game"
    mkdir "$work/disk"
    echo "disk full, by the size of the tmpfs:"
    # Room for: part of the backup; the backup and part of the rewrite; all of it.
    for eighths in 10 12 14 17 20 23 26 40; do
        size_kb=$((original / 1024 * eighths / 8 + 64))
        mount -t tmpfs -o size=${size_kb}k tmpfs "$work/disk"
        mkdir -p "$work/disk/cadexa"
        chmod 700 "$work/disk/cadexa"
        cp "$work/original.ini" "$work/disk/cadexa/settings.ini"
        env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
            ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME="$work/disk" \
            timeout -s KILL 60 "$work/game/cadexa" >/dev/null 2>"$work/stderr" || true
        file="$work/disk/cadexa/settings.ini"
        if cmp -s "$file" "$work/original.ini"; then
            outcome="left as it was"
            grep -q "settings.ini: " "$work/stderr" || { echo "no line on stderr at ${size_kb} KB" >&2; exit 1; }
        elif cmp -s "$file" "$work/rewritten.ini"; then
            outcome="rewritten"
            cmp -s "$file.bak" "$work/original.ini" || { echo "rewritten without its backup at ${size_kb} KB" >&2; exit 1; }
        else
            echo "the file is damaged at ${size_kb} KB" >&2
            exit 1
        fi
        if ls "$work/disk/cadexa" | grep -q "\.tmp"; then
            echo "a temporary file is left at ${size_kb} KB" >&2
            exit 1
        fi
        echo "  ${size_kb} KB: $outcome (...$(grep settings.ini "$work/stderr" | tail -n 1 | tail -c 80))"
        umount "$work/disk"
    done
'
