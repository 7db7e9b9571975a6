#!/usr/bin/env bash
# The pause and the look inside, in the real game under our own Xvfb with a window manager
# (openbox), which is what minimises a window on X11:
# - minimised for 30 seconds (left to the first orc, which is on the field from the start, the idle
#   soldier dies in about 25), the window shown again finds the game running and the soldier
#   alive under the veil, "Paused" on it, and it stays paused: the focus coming back plays nothing
#   on;
# - F3 shows the look inside (the soldier's body box in yellow, the orc's in cyan), over the veil,
#   and F3 again takes it away;
# - P plays on: the veil goes; Esc pauses again, and a click on the scene plays on;
# every key pressed and let go at once (xdotool key), and the click as short, as key-macro tools
# and quick fingers send them: each is seen however short it is.
# - closing the window exits 0 with the six start-up lines and nothing more logged.
# Screenshots are left in OUTPUT_DIR.
# Usage: pause_e2e.sh GAME XPROBE ASSETS_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") assets=$(realpath "$3") out=$(realpath -m "$4")

source "$(dirname "$0")/game_run.sh"

require_tools Xvfb openbox xprop xdotool import convert compare
require_assets "$assets"

start_work
mkdir -p "$out"
start_display
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=$windowed_asan_options
start_window_manager "$work" || fail "openbox did not start"

mkdir -p "$work/run"
cp -r "$assets" "$work/run/assets"
(cd "$work/run" && exec "$game" >"$work/game.out" 2>"$work/game.err") &
game_pid=$!
window=$(find_game_window)
[ -n "$window" ] || fail "no game window appeared"

shot() { import -window "$window" "$1"; }
# The outlines' pure yellow (his body box) and cyan (an orc's), which the scene does not have,
# wherever the orcs' touches have pushed him.
count_colour() { pixels_of "$1" "$2" 1536x300+0+550; }
background=$(colour "$assets/background.png" 100 100)
# What a screenshot, taken into FILE, shows; waited for after a key, since a paused frame of the
# sanitizer build on a busy machine has been seen to take most of a second (the veil blends every
# pixel of the screen).
shows_overlay() {
    shot "$1"
    [ "$(count_colour "$1" yellow)" -ge 300 ] && [ "$(count_colour "$1" cyan)" -ge 300 ]
}
shows_no_overlay() {
    shot "$1"
    [ "$(count_colour "$1" yellow)" = 0 ] && [ "$(count_colour "$1" cyan)" = 0 ]
}
shows_veil() { shot "$1" && [ "$(colour "$1" 100 100)" != "$background" ]; }
shows_no_veil() { shot "$1" && [ "$(colour "$1" 100 100)" = "$background" ]; }
is_minimised() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
is_shown() { ! is_minimised; }

xdotool windowfocus --sync "$window"
xdotool windowminimize --sync "$window"
wait_until 5 is_minimised || fail "the window manager did not minimise the window"
sleep 30
process_ended "$game_pid" && fail "the game ended while its window was minimised"
xdotool windowactivate "$window"
wait_until 5 is_shown || fail "the window did not come back"
xdotool windowfocus --sync "$window"
sleep 1
shot "$out/paused.png"
sleep 1
shot "$work/paused-later.png"

# The look inside while paused, so that the orc meanwhile ends nothing.
xdotool key F3
wait_until 10 shows_overlay "$out/overlay.png"
xdotool key F3
wait_until 10 shows_no_overlay "$out/overlay-off.png"
xdotool key p
wait_until 10 shows_no_veil "$out/playing.png"
xdotool key Escape
wait_until 10 shows_veil "$out/paused-again.png"
xdotool mousemove --window "$window" 768 300 click 1
wait_until 10 shows_no_veil "$out/clicked.png"

close_game "$window"
[ "$game_status" = 0 ] || fail "closing the window: exit status $game_status, not 0"
lines=$(wc -l <"$work/game.err")
[ "$lines" = 6 ] || fail "logged $lines lines, not the six of a start"

# The soldier alive: the health bar's start still green, under the veil (0,255,0 at 95/255).
[ "$(colour "$out/paused.png" 618 970)" = "srgb(0,95,0)" ] ||
    fail "after the minimise: the health bar's start is $(colour "$out/paused.png" 618 970)"
grep -q "Game Over" "$work/game.err" && fail "the game ended"
[ "$(differing "$out/paused.png" "$work/paused-later.png")" = 0 ] ||
    fail "shown again, the game went on by itself"
[ "$(pixels_of "$out/paused.png" white 400x80+568+426)" -gt 0 ] ||
    fail "no \"Paused\" across the middle"
echo "ok: minimised for 30 s, the soldier is alive under the veil, and it stays paused"

[ "$(count_colour "$out/overlay.png" yellow)" -ge 300 ] && [ "$(count_colour "$out/overlay.png" cyan)" -ge 300 ] ||
    fail "F3: no outlined boxes ($(count_colour "$out/overlay.png" yellow) yellow pixels," \
        "$(count_colour "$out/overlay.png" cyan) cyan)"
[ "$(count_colour "$out/overlay-off.png" yellow)" = 0 ] && [ "$(count_colour "$out/overlay-off.png" cyan)" = 0 ] ||
    fail "F3 again: the boxes are still drawn"
echo "ok: F3 shows the look inside and F3 again takes it away"

[ "$(colour "$out/overlay-off.png" 100 100)" != "$background" ] || fail "paused: no veil at 100,100"
[ "$(colour "$out/playing.png" 100 100)" = "$background" ] || fail "P: the veil is still there"
echo "ok: P plays on"
[ "$(colour "$out/paused-again.png" 100 100)" != "$background" ] || fail "Esc: no veil at 100,100"
[ "$(colour "$out/clicked.png" 100 100)" = "$background" ] || fail "a click: the veil is still there"
echo "ok: Esc pauses and a click plays on"
echo "screenshots: $out/paused.png $out/playing.png $out/overlay.png $out/overlay-off.png" \
    "$out/paused-again.png $out/clicked.png"
