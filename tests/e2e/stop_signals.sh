#!/usr/bin/env bash
# SIGTERM and SIGINT end the game, and so soon enough to matter, wherever it is:
#   1. in a start-up held up for good by a read of the soldier's file that does not come back (a
#      stalled disk, stood in for by a preloaded library): no window exists yet, the signal is the
#      only way to ask;
#   2. in a running game with its window.
# Each time the game must end within five seconds (a second is the aim; the rest is room for a
# loaded machine), by the signal itself (status 128 + its number, as the shell reports it), with
# nothing logged beyond its start-up lines and no sanitizer report.
# Usage: stop_signals.sh GAME SLOW_READ_LIBRARY ASSETS_DIR
set -uo pipefail

game=$(realpath "$1") slow_read=$(realpath "$2") assets=$(realpath "$3")

source "$(dirname "$0")/game_run.sh"
require_tools Xvfb xdotool
require_assets "$assets"
start_work
export SDL_AUDIODRIVER=dummy
cp -r "$assets" "$work/assets"

signal_status() { # SIGNAL: the status a shell reports for a process it ended
    echo $((128 + $(kill -l "$1")))
}
# The game has the soldier's file open: the held read has begun.
reads_soldier() {
    ls -l "/proc/$game_pid/fd" 2>/dev/null | grep -q 'assets/Soldier\.aseprite$'
}
# start_game ARGS...: the game in $work with its log in $work/game.err. Job control gives it
# the default SIGINT, which a script's background job otherwise starts with ignored.
start_game() {
    set -m
    (cd "$work" && exec "$@" >"$work/game.out" 2>"$work/game.err") &
    game_pid=$!
    set +m
}
# stop_game SIGNAL WHAT START_LINES: sends it and checks the end; prints the time it took.
stop_game() {
    local signal=$1 what=$2 start_lines=$3 sent ended
    sent=${EPOCHREALTIME/./}
    kill -s "$signal" "$game_pid"
    wait_for_exit "$game_pid" 5 || fail "$what: still running 5 s after SIG$signal"
    ended=${EPOCHREALTIME/./}
    game_pid=""
    [ "$exit_status" = "$(signal_status "$signal")" ] ||
        fail "$what: exit status $exit_status after SIG$signal, not $(signal_status "$signal")"
    [ "$(wc -l <"$work/game.err")" = "$start_lines" ] && [ "$(undated_lines "$work/game.err")" = 0 ] &&
        [ ! -s "$work/game.out" ] ||
        fail "$what: the game wrote more than its $start_lines start-up lines"
    echo "ok: $what: SIG$signal ended it in $(((ended - sent) / 1000)) ms, status $exit_status"
}

# --- 1. Held up in start-up, with no display: the window would come after the art.
for signal in TERM INT; do
    QUELL_SLOW_READ_FILE=/assets/Soldier.aseprite QUELL_SLOW_READ_SECONDS=3600 \
        LD_PRELOAD=$slow_read ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        start_game env -u DISPLAY -u WAYLAND_DISPLAY "$game"
    wait_until 30 reads_soldier || fail "the held start-up never opened the soldier's file"
    sleep 0.5  # well into the held read
    stop_game "$signal" "start-up held in a read" 0
done

# --- 2. Running, in a window.
start_display
for signal in TERM INT; do
    ASAN_OPTIONS=$windowed_asan_options start_game "$game"
    [ -n "$(find_game_window --pid "$game_pid")" ] || fail "no game window appeared"
    stop_game "$signal" "a running game" 6
done
