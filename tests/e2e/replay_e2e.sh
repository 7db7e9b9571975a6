#!/usr/bin/env bash
# Recordings of real games under our own Xvfb:
#   1. a game played with the sword held down to its game over, with --record, gives a file;
#      --verify plays it again with no window and reproduces its kills and its last tick; --replay
#      shows it in a window, eight times as fast (--speed 8), and ends with the same game-over line
#      and status 0;
#   2. a game ended by closing the window, and one ended by SIGTERM, are recorded as well, and
#      verify;
#   3. watched in a window, a recording shows the "Replay" mark, and Esc ends it with status 0.
#   4. a game whose recording's folder is gone by the end is kept in the game's own folder, the
#      line says where, the status is 1, and the kept file verifies.
# Usage: replay_e2e.sh GAME XPROBE ASSETS_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") assets=$(realpath "$3") out=$(realpath -m "$4")

source "$(dirname "$0")/game_run.sh"
require_tools Xvfb xdotool import convert
require_assets "$assets"
start_work
mkdir -p "$out"
cp -r "$assets" "$work/assets"
start_display
export SDL_AUDIODRIVER=dummy

# run_in_window ARGS...: the game in $work with its log in $work/game.err, once its window shows
# its first frame (on a busy machine the window maps well before the game draws and ticks).
run_in_window() {
    (cd "$work" && ASAN_OPTIONS=$windowed_asan_options exec "$game" "$@" >"$work/game.out" \
        2>"$work/game.err") &
    game_pid=$!
    window=$(find_game_window --pid "$game_pid")
    [ -n "$window" ] || fail "no game window appeared for $*"
    wait_for_first_frame "$probe" "$window_x" "$window_y" 60000 >/dev/null ||
        fail "the game drew no first frame for $*"
}
game_over_line() { strip_dates "$work/game.err" | grep '^Game Over! ' | tail -n 1; }
# verify FILE: the verdict line in `verdict`, its exit status in `verify_status`.
verify() {
    verify_status=0
    verdict=$(cd "$work" && timeout 120 "$game" --replay "$1" --verify 2>"$work/verify.err") ||
        verify_status=$?
}

# --- 1. The sword held down until the orcs win.
run_in_window --record played.replay
xdotool windowfocus --sync "$window"
xdotool keydown space
wait_for_exit "$game_pid" 240 || fail "the game with the sword held was not over in 4 minutes"
game_pid=""
xdotool keyup space
[ "$exit_status" = 0 ] || fail "the recorded game ended with status $exit_status"
played_line=$(game_over_line)
[ -n "$played_line" ] || fail "the recorded game logged no game-over line"
[ -s "$work/played.replay" ] || fail "--record wrote no file"
[ ! -e "$work/played.replay.tmp" ] || fail "--record left its temporary file"
cp "$work/played.replay" "$out/"
kills=$(sed -E 's/.* after killing ([0-9]+) orcs\./\1/' <<<"$played_line")
echo "ok: recorded \"$played_line\" in $(stat -c %s "$work/played.replay") bytes"

verify played.replay
[ "$verify_status" = 0 ] || fail "--verify: status $verify_status: $verdict"
[[ $verdict == "replay verified: played.replay: $kills orcs killed, game over at tick "* ]] ||
    fail "--verify does not give the $kills kills: $verdict"
echo "ok: $verdict"

run_in_window --replay played.replay --speed 8
wait_for_exit "$game_pid" 60 || fail "the replay at eight times the speed did not end in 60 s"
game_pid=""
[ "$exit_status" = 0 ] || fail "the replay in the window ended with status $exit_status"
[ "$(game_over_line)" = "$played_line" ] ||
    fail "the replay ended with \"$(game_over_line)\", the game with \"$played_line\""
[ "$(strip_dates "$work/game.err" | tail -n 1)" = "$played_line" ] ||
    fail "the game-over line is not the replay's last line"
echo "ok: --replay --speed 8 in the window ended with the same line"

# --- 2. Ended by closing the window, and by SIGTERM: written all the same.
run_in_window --record closed.replay
xdotool windowfocus --sync "$window"
xdotool keydown Right
sleep 1
xdotool keyup Right keydown Left
sleep 1
xdotool keyup Left
close_game "$window"
[ "$game_status" = 0 ] || fail "closing the recorded game: status $game_status"
verify closed.replay
[ "$verify_status" = 0 ] && [[ $verdict == *", stopped at tick "* ]] ||
    fail "the game ended by closing its window: --verify status $verify_status: $verdict"
cp "$work/closed.replay" "$out/"
echo "ok: closed window: $verdict"

run_in_window --record stopped.replay
xdotool windowfocus --sync "$window"
xdotool keydown Right
sleep 1
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 10 || fail "SIGTERM did not end the recorded game"
game_pid=""
xdotool keyup Right
[ "$exit_status" = 143 ] || fail "SIGTERM: status $exit_status, not 143"
verify stopped.replay
[ "$verify_status" = 0 ] && [[ $verdict != *" stopped at tick 0 "* ]] ||
    fail "the game ended by SIGTERM: --verify status $verify_status: $verdict"
echo "ok: SIGTERM: $verdict"

# --- 3. Watched in a window: the "Replay" mark at the top centre, and Esc ends the watching, and
# with it the process, with status 0, well before the recording's end (the whole game played in 1.,
# watched at its own speed).
shows_mark() {
    import -window "$window" "$out/replay-mark.png" &&
        [ "$(pixels_of "$out/replay-mark.png" white 300x20+618+17)" -gt 100 ]
}
run_in_window --replay played.replay
xdotool windowfocus --sync "$window"
wait_until 10 shows_mark || fail "no \"Replay\" mark at the top centre"
xdotool key Escape
wait_for_exit "$game_pid" 10 || fail "Esc did not end the watching"
game_pid=""
[ "$exit_status" = 0 ] || fail "Esc while watching: status $exit_status, not 0"
grep -q "Replay stopped by the player after" "$work/game.err" ||
    fail "Esc while watching: $(strip_dates "$work/game.err" | tail -n 1)"
echo "ok: the \"Replay\" mark shows, and Esc ends the watching with status 0"

# --- 4. The folder taken away while the game runs, as a disk pulled out: the game is kept.
mkdir "$work/stick"
run_in_window --record stick/kept.replay
xdotool windowfocus --sync "$window"
xdotool keydown Right
sleep 1
xdotool keyup Right
rm -r "$work/stick"
close_game "$window"
[ "$game_status" = 1 ] || fail "a recording that could not be written: status $game_status, not 1"
kept=$XDG_DATA_HOME/quellbrook/recording-1.replay
[ "$(strip_dates "$work/game.err" | tail -n 1)" = "Failed to save the recording to stick/kept.replay: there is no folder stick; kept it as $kept" ] ||
    fail "the recording's last line is: $(tail -n 1 "$work/game.err")"
verify "$kept"
[ "$verify_status" = 0 ] && [[ $verdict != *" stopped at tick 0 "* ]] ||
    fail "the kept recording: --verify status $verify_status: $verdict"
echo "ok: kept as $kept: $verdict"
