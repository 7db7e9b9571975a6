#!/usr/bin/env bash
# For players, under our own Xvfb (1920x1200) with a real window manager (openbox), which is what
# carries out a switch to fullscreen on X11:
# - the real game played with SDL's virtual controller (controller_play_test);
# - the real game: F11 fills the screen, letterboxed (black bars at the sides) and sharp (no colour
#   that the background does not have), with frames going on; Alt+Enter brings the window back at
#   its size; closing it exits 0 with the six start-up lines and nothing more logged.
# Screenshots are left in OUTPUT_DIR.
# Usage: players_e2e.sh GAME XPROBE CONTROLLER_TEST SOURCE_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") controller_test=$(realpath "$3") source=$(realpath "$4")
out=$(realpath -m "$5")

source "$(dirname "$0")/game_run.sh"

require_tools Xvfb openbox xprop xdotool import convert compare

start_work
mkdir -p "$out"

start_display
export SDL_AUDIODRIVER=dummy
# Every run here has a window (windowed_asan_options says why leak checking is off).
export ASAN_OPTIONS=$windowed_asan_options

# --- The controller, before the window manager starts: the test's window needs none.
(cd "$source" && "$controller_test" >"$work/controller.log" 2>&1) ||
    { cat "$work/controller.log"; fail "playing with the virtual controller"; }
grep -q ' Game controller connected: Virtual Pad$' "$work/controller.log" ||
    fail "no line for the controller plugged in: $(cat "$work/controller.log")"
echo "ok: a held stick walks the soldier and a button swings"

start_window_manager "$work" || fail "openbox did not start"

mkdir -p "$work/run"
cp -r "$source/assets" "$work/run/assets"
(cd "$work/run" && exec "$game" >"$work/game.out" 2>"$work/game.err") &
game_pid=$!
window=$(find_game_window)
[ -n "$window" ] || fail "no game window appeared"

# Whether the window has the size WxH; its geometry in WIDTH, HEIGHT, X and Y.
has_size() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "${WIDTH}x$HEIGHT" = "$1" ]
}
wait_for_size() { wait_until 10 has_size "$1"; }
wait_for_size 1536x1024 || fail "the window is ${WIDTH}x$HEIGHT, not 1536x1024"
# Everything that needs the running game comes first, quickly: the first orc reaches the idle
# soldier in seconds, and the game ends when he dies. The pictures are examined afterwards.
sleep 1  # the first frames are drawn
xdotool windowfocus --sync "$window"
xdotool key F11
wait_for_size 1920x1200 || fail "F11: the window is ${WIDTH}x$HEIGHT, not the screen's 1920x1200"
[ "$X,$Y" = "0,0" ] || fail "F11: the window is at $X,$Y, not 0,0"
sleep 0.5  # a frame at the new size
import -window root "$out/fullscreen.png"
sleep 0.5
import -window root "$work/fullscreen-later.png"

xdotool key alt+Return
wait_for_size 1536x1024 || fail "Alt+Enter: the window is ${WIDTH}x$HEIGHT, not 1536x1024 again"
sleep 0.5
import -window "$window" "$out/windowed-again.png"

close_game "$window"
[ "$game_status" = 0 ] || fail "closing the window: exit status $game_status, not 0"
lines=$(wc -l <"$work/game.err")
[ "$lines" = 6 ] || fail "logged $lines lines, not the six of a start"
echo "ok: closed with status 0 and nothing logged beyond the start-up"
# 1536x1024 scaled by 1200/1024 is 1800x1200: bars of 60 columns at each side.
for x in 0 59 1860 1919; do
    for y in 0 600 1199; do
        [ "$(colour "$out/fullscreen.png" $x $y)" = "srgb(0,0,0)" ] || fail "fullscreen: no black bar at $x,$y"
    done
done
for x in 60 1859; do
    [ "$(colour "$out/fullscreen.png" $x 600)" != "srgb(0,0,0)" ] || fail "fullscreen: no scene at $x,600"
done
# Sharp: in the sky between the kill counter and the characters, nearest-neighbour scaling shows
# only colours of the background picture; a blur would mix new ones.
unique_colours() { convert "$1" -crop "$2" +repage -unique-colors -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u; }
unique_colours "$source/assets/background.png" 1536x130+0+40 >"$work/background.colours"
unique_colours "$out/fullscreen.png" 1800x150+60+50 >"$work/shown.colours"
new=$(comm -13 "$work/background.colours" "$work/shown.colours" | wc -l)
[ "$new" = 0 ] || fail "fullscreen: $new colours in the sky that the background does not have"
[ "$(differing "$out/fullscreen.png" "$work/fullscreen-later.png")" != 0 ] ||
    fail "fullscreen: the picture did not change in half a second"
echo "ok: F11 fills the screen, letterboxed and sharp, and frames go on"

[ "$(colour "$out/windowed-again.png" 100 100)" = \
    "$(colour "$source/assets/background.png" 100 100)" ] || fail "Alt+Enter: the window does not show the background at 100,100"
echo "ok: Alt+Enter brings the window back at 1536x1024"
echo "screenshots: $out/fullscreen.png $out/windowed-again.png"
