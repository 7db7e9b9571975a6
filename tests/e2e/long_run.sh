#!/usr/bin/env bash
# The real game under its own Xvfb for a long while, with keys pressed and held at random (Space,
# the arrows, A and D), game after game. Each must keep running until the soldier's death ends it
# (exit 0, the game-over line last) or, once the time is up, until its window is closed (exit 0,
# nothing logged after the start). Anything else fails: another status, a signal, a core file, or any text on
# standard error but dated log lines (a sanitizer report, an audio error).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
usage="usage: tests/e2e/long_run.sh MINUTES [GAME [XPROBE]]
Plays the game with random keys for MINUTES, game after game. GAME and XPROBE default to the
sanitizer build in build/debug, which this makes:
  cmake --preset debug && cmake --build --preset debug --target quellbrook xprobe"
script_name=long_run.sh
source "$repo/scripts/lib/cli.sh"
take_options -- "$@"
[ $# -ge 1 ] && [ $# -le 3 ] || usage_error "MINUTES is needed, GAME and XPROBE may follow"
[[ $1 =~ ^[1-9][0-9]*$ ]] || usage_error "MINUTES is a whole number above 0, not \"$1\""
minutes=$1
game=$(realpath -m "${2:-$repo/build/debug/quellbrook}")
probe=$(realpath -m "${3:-$repo/build/debug/tests/e2e/xprobe}")
assets=$repo/assets
source "$repo/scripts/lib/game.sh"
source "$repo/scripts/lib/game_log.sh"
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps installs it)"
done
if [ $# -eq 1 ] && { [ ! -x "$game" ] || [ ! -x "$probe" ]; }; then
    log "building the game and the probe in build/debug"
    (cd "$repo" && cmake --preset debug >/dev/null &&
        cmake --build --preset debug --target quellbrook xprobe >/dev/null) ||
        die "the build failed: cmake --preset debug && cmake --build --preset debug --target quellbrook xprobe"
fi
[ -x "$game" ] || die "no game at $game"
[ -x "$probe" ] || die "no probe at $probe"

work=$(mktemp -d)
xvfb_pid="" game_pid=""
trap 'stop_all "$work" "$game_pid" "$xvfb_pid"' EXIT
trap 'exit 1' INT TERM HUP
fail_with_log() { # ERR_FILE MESSAGE
    echo "FAIL: $2"
    echo "--- the game's standard error:"
    cat "$1"
    exit 1
}

start_xvfb "$work" || die "$xvfb_error"
DISPLAY=$xvfb_display
export DISPLAY SDL_AUDIODRIVER=dummy

cp -r "$assets" "$work/assets"
keys=(space Left Right a d)

# One game from start to end; sets `ending` to "death" or "closed" and checks how it ended.
play_one_game() { # NUMBER
    local err="$work/err.$1" out="$work/out.$1"
    # Leak checking off for a windowed run (windowed_asan_options says why).
    (cd "$work" && ulimit -c unlimited && ASAN_OPTIONS=$windowed_asan_options \
        exec "$game" >"$out" 2>"$err") &
    game_pid=$!
    local window
    window=$(find_game_window --all --pid "$game_pid")
    [ -n "$window" ] || fail_with_log "$err" "no game window appeared"
    xdotool windowfocus --sync "$window"
    local started=$SECONDS held tenths
    while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt "$deadline" ]; do
        # One or two keys held together for 0.1 to 1.5 s.
        held=("${keys[RANDOM % 5]}")
        ((RANDOM % 3 == 0)) && held+=("${keys[RANDOM % 5]}")
        xdotool keydown "${held[@]}" 2>/dev/null
        tenths=$((RANDOM % 15 + 1))
        sleep "$((tenths / 10)).$((tenths % 10))"
        xdotool keyup "${held[@]}" 2>/dev/null
        presses=$((presses + 1))
    done
    ending=death
    if kill -0 "$game_pid" 2>/dev/null; then
        ending=closed
        "$probe" close "$window" || fail_with_log "$err" "could not send WM_DELETE_WINDOW"
        wait_until 20 process_ended "$game_pid" ||
            fail_with_log "$err" "the game still runs 20 s after its window was closed"
    fi
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""

    local lines
    mapfile -t lines < <(strip_dates "$err")
    # The soldier may die in the moment between the time running out and the window's closing.
    [ "$ending" = closed ] && [ "${#lines[@]}" = 7 ] && [[ "${lines[6]}" == "Game Over!"* ]] &&
        ending=death
    echo "game $1: $((SECONDS - started))s, ended by $ending, exit status $status, last line: ${lines[${#lines[@]} - 1]}"
    [ "$status" = 0 ] || fail_with_log "$err" "exit status $status, not 0"
    compgen -G "$work/core*" >/dev/null && fail_with_log "$err" "a core file was left"
    [ "$(undated_lines "$err")" = 0 ] ||
        fail_with_log "$err" "standard error holds more than dated log lines"
    [ -s "$out" ] && fail_with_log "$err" "the game wrote to standard output"
    if [ "$ending" = closed ]; then
        [ "${#lines[@]}" = 6 ] || fail_with_log "$err" "closing the window: ${#lines[@]} lines logged, not the six of a start"
    else
        [ "${#lines[@]}" = 7 ] &&
            [[ "${lines[6]}" =~ ^Game\ Over!\ Player\ died\ after\ killing\ [0-9]+\ orcs\.$ ]] ||
            fail_with_log "$err" "the game ended by itself without the game-over line as its only line after the start"
    fi
}

# A soldier under random keys dies within a minute or so: game follows game until the time is up,
# and the last one is closed.
deadline=$((SECONDS + minutes * 60))
presses=0 games=0 deaths=0
while [ $SECONDS -lt "$deadline" ]; do
    games=$((games + 1))
    play_one_game "$games"
    [ "$ending" = death ] && deaths=$((deaths + 1))
done
echo "ok: $(count "$games" game) in $(count "$minutes" minute) with $(count "$presses" "random key press" "random key presses"): $deaths ended by the soldier's death, $((games - deaths)) by closing the window"
