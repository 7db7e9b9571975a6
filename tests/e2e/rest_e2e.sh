#!/usr/bin/env bash
# A paused or hidden game rests, in the real game under our own Xvfb with a window manager
# (openbox), started with --watch on a copy of the assets:
# - its CPU (/proc/PID/stat) while playing, paused, minimised and shown again but still paused:
#   paused and minimised each stay under 2% of one core and under a fifth of playing;
# - the paused picture is drawn again when what it shows changes, and only then: shown again after
#   the minimise, and after a resize back to its size, it is the paused picture pixel for pixel;
#   at half the size it is that picture scaled, pixel for pixel, but for its texts, which are drawn
#   whole at the window's own pixels; F3 shows the look inside over it and F3 again
#   gives the same picture back; a soldier saved while paused shows under the veil;
# - P plays on at once: the veil goes.
# Screenshots are left in OUTPUT_DIR.
# Usage: rest_e2e.sh GAME XPROBE RECOLOURED_SOLDIER ASSETS_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") recolour=$(realpath "$3") assets=$(realpath "$4")
out=$(realpath -m "$5")

source "$(dirname "$0")/game_run.sh"
source "$lib/cpu.sh"

require_tools Xvfb openbox xprop xdotool import convert compare
require_assets "$assets"

start_work
mkdir -p "$out"
"$recolour" "$work/blue.aseprite" gbr || fail "recoloured_soldier could not write the soldier"
red='#A8323F' blue='#323FA8'  # the tunic's middle tone, as drawn and recoloured
start_display
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=$windowed_asan_options
start_window_manager "$work" || fail "openbox did not start"

mkdir -p "$work/run"
cp -r "$assets" "$work/run/assets"
(cd "$work/run" && exec "$game" --watch >"$work/game.out" 2>"$work/game.err") &
game_pid=$!
window=$(find_game_window)
[ -n "$window" ] || fail "no game window appeared"

shot() { import -window "$window" "$out/$1.png"; }
in_shot() { pixels_of "$out/$1.png" "$2"; } # NAME COLOUR: pixels of exactly that colour
at_100() { colour "$out/$1.png" 100 100; } # NAME: the colour of the pixel at 100,100
is_minimised() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
is_shown() { ! is_minimised; }
window_size_is() { xdotool getwindowgeometry "$window" | grep -q "Geometry: $1\$"; }
measure_seconds=4

background=$(colour "$assets/background.png" 100 100)
# A busy machine may take a while to draw the picture again: each check waits for it.
shows_veil() { shot paused && [ "$(at_100 paused)" != "$background" ]; }
same_as_paused() { # NAME: a screenshot now that is the paused picture pixel for pixel
    shot "$1" && [ "$(differing "$out/paused.png" "$out/$1.png")" = 0 ]
}

xdotool windowfocus --sync "$window"
sleep 2
playing=$(cpu_share "$game_pid" "$measure_seconds")
press p
wait_until 10 shows_veil || fail "paused: no veil at 100,100"
sleep 1  # the paused picture, once drawn, rests
paused=$(cpu_share "$game_pid" "$measure_seconds")
xdotool windowminimize --sync "$window"
wait_until 5 is_minimised || fail "the window manager did not minimise the window"
sleep 1
minimised=$(cpu_share "$game_pid" "$measure_seconds")
xdotool windowactivate "$window"
wait_until 5 is_shown || fail "the window did not come back"
wait_until 10 same_as_paused restored ||
    fail "shown again after the minimise, the picture is not the paused one"
sleep 1  # past the frames that settle the window shown
restored=$(cpu_share "$game_pid" "$measure_seconds")
echo "CPU, % of one core: playing $playing, paused $paused, minimised $minimised," \
    "restored but paused $restored"

for state in paused minimised restored; do
    share=${!state}
    below "$share" 2 || fail "$state: $share% of one core, not under 2%"
    below "$(awk -v s="$share" 'BEGIN { print 5 * s }')" "$playing" ||
        fail "$state: $share% of one core, not under a fifth of playing ($playing%)"
done
echo "ok: paused and minimised, the game rests"

# Still the paused picture, after the measures.
wait_until 10 same_as_paused restored ||
    fail "shown again and left alone, the picture is not the paused one"

# At half the size, the paused picture scaled into the smaller window, pixel for pixel: each
# window pixel shows the second of the two screen pixels under it, both ways. Not the texts: in a
# window smaller than the screen they are drawn at its own pixels, a pixel a font pixel, so that no
# glyph loses a row or a column (screens_e2e.sh reads them); their rows are left out here: the
# kill count, the pause hint across the window and the health over its bar.
without_texts() {
    convert "$1" -fill black -draw 'rectangle 0,0 120,30' -draw 'rectangle 0,255 767,280' \
        -draw 'rectangle 280,455 390,480' "$2"
}
convert "$out/paused.png" -define sample:offset=75x75 -sample 768x512 "$work/paused-half.png"
without_texts "$work/paused-half.png" "$work/paused-half.png"
scaled_paused() {
    shot half && without_texts "$out/half.png" "$work/half.png" &&
        off=$(differing "$work/half.png" "$work/paused-half.png") && [ "$off" = 0 ]
}
xdotool windowsize "$window" 768 512
wait_until 5 window_size_is 768x512 || fail "the window was not resized"
wait_until 10 scaled_paused || fail "at half the size, $off pixels differ from the paused picture scaled"
xdotool windowsize "$window" 1536 1024
wait_until 5 window_size_is 1536x1024 || fail "the window was not resized back"
wait_until 10 same_as_paused resized || fail "resized back, the picture is not the paused one"
echo "ok: resized, the paused picture is drawn again at each size"

# The outlines' pure yellow (his body box) and cyan (an orc's), which the scene does not have.
has_overlay() {
    shot overlay && [ $(($(in_shot overlay '#FFFF00') + $(in_shot overlay '#00FFFF'))) -ge 300 ]
}
press F3
wait_until 10 has_overlay || fail "F3 while paused: no look inside"
press F3
wait_until 10 same_as_paused overlay-off || fail "F3 again: the picture is not the paused one"
echo "ok: F3 shows the look inside over the paused picture, and F3 again takes it away"

lines=$(wc -l <"$work/game.err")
cp "$work/blue.aseprite" "$work/run/assets/Soldier.aseprite.saving"
mv "$work/run/assets/Soldier.aseprite.saving" "$work/run/assets/Soldier.aseprite"
has_more_lines() { [ "$(wc -l <"$work/game.err")" -gt "$lines" ]; }
wait_until 10 has_more_lines || fail "the saved soldier was not read within 10 s"
# His tunic blue where he is on show; on a machine slow enough for the orc to have felled him
# before the pause, his first frame of dying in the new art.
shows_saved() {
    shot saved && [ "$(in_shot saved "$red")" = 0 ] &&
        { [ "$(in_shot saved "$blue")" -gt 20 ] || [ "$(differing "$out/paused.png" "$out/saved.png")" != 0 ]; }
}
wait_until 10 shows_saved || fail "saved while paused, the new soldier does not show"
[ "$(at_100 saved)" = "$(at_100 paused)" ] || fail "saved: the veil is gone"
echo "ok: a soldier saved while paused shows under the veil"

plays_on() { shot playing && [ "$(at_100 playing)" = "$background" ]; }
press p
wait_until 10 plays_on || fail "P: the veil is still there"
echo "ok: P plays on"

close_game "$window"
[ "$game_status" = 0 ] || fail "closing the window: exit status $game_status, not 0"
grep -q "ERROR: AddressSanitizer\|runtime error" "$work/game.err" && fail "a sanitizer report"
echo "screenshots: $out/{paused,restored,half,resized,overlay,overlay-off,saved,playing}.png"
