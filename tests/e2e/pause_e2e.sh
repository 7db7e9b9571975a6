#!/usr/bin/env bash
# The pause and the look inside, in the real game under our own Xvfb with a window manager
# (openbox), which is what minimises a window on X11:
# - minimised for 20 seconds (the first orc would have reached the idle soldier after about 16),
#   the window shown again finds the soldier at full health under the veil, "Paused" on it, and
#   stays paused: the focus coming back plays nothing on;
# - P plays on: the veil goes;
# - F3 shows the look inside (the soldier's body box in yellow) and F3 again takes it away;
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
start_window_manager "$work"

mkdir -p "$work/run"
cp -r "$assets" "$work/run/assets"
(cd "$work/run" && exec "$game" >"$work/game.out" 2>"$work/game.err") &
game_pid=$!
window=$(find_game_window)
[ -n "$window" ] || fail "no game window appeared"

colour() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
shot() { import -window "$window" "$1"; }
# A key held long enough for a frame to see it, as a player's finger does.
press() {
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
    sleep 0.5
}
is_minimised() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }

sleep 1  # the first frames are drawn
xdotool windowactivate --sync "$window"
sleep 0.5
xdotool windowminimize --sync "$window"
wait_until 5 is_minimised || fail "the window manager did not minimise the window"
sleep 20
xdotool windowactivate --sync "$window"
sleep 1
shot "$out/paused.png"
sleep 1
shot "$work/paused-later.png"

press p
shot "$out/playing.png"
press F3
shot "$out/overlay.png"
press F3
shot "$out/overlay-off.png"

close_game "$window"
[ "$game_status" = 0 ] || fail "closing the window: exit status $game_status, not 0"
lines=$(wc -l <"$work/game.err")
[ "$lines" = 6 ] || fail "logged $lines lines, not the six of a start"

# The health bar's right end: full green under the veil (0,255,0 at 95/255); a touch would have
# left the dark red of its background there.
[ "$(colour "$out/paused.png" 917 970)" = "srgb(0,95,0)" ] ||
    fail "after the minimise: the health bar's end is $(colour "$out/paused.png" 917 970), not full under the veil"
[ "$(differing "$out/paused.png" "$work/paused-later.png")" = 0 ] ||
    fail "shown again, the game went on by itself"
white=$(convert "$out/paused.png" -crop 400x80+568+426 +repage -fill black +opaque white \
    -fill white -opaque white -format '%[fx:round(mean*w*h)]' info:)
[ "$white" -gt 0 ] || fail "no \"Paused\" across the middle"
echo "ok: minimised for 20 s, the soldier is untouched under the veil, and stays paused"

background=$(colour "$assets/background.png" 100 100)
[ "$(colour "$out/paused.png" 100 100)" != "$background" ] || fail "paused: no veil at 100,100"
[ "$(colour "$out/playing.png" 100 100)" = "$background" ] || fail "P: the veil is still there"
echo "ok: P plays on"

# His body box at the centre: 728 ... 807 x 677 ... 756.
[ "$(colour "$out/overlay.png" 728 700)" = "srgb(255,255,0)" ] ||
    fail "F3: no yellow body box at 728,700 ($(colour "$out/overlay.png" 728 700))"
[ "$(colour "$out/overlay-off.png" 728 700)" != "srgb(255,255,0)" ] ||
    fail "F3 again: the body box is still drawn"
echo "ok: F3 shows the look inside and F3 again takes it away"
echo "screenshots: $out/paused.png $out/playing.png $out/overlay.png $out/overlay-off.png"
