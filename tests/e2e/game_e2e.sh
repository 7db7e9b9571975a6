#!/usr/bin/env bash
# The real game under its own Xvfb (1920x1200, no window manager), run from a copy of the assets:
# the window opens with its title, the six start-up lines are logged, a screenshot shows the
# background, the soldier and the HUD where they belong, held keys move the soldier, and closing the
# window as a window manager does ends the game with status 0 and nothing more logged. A missing
# background or a damaged soldier file ends start-up with its line and status 1.
# Prints the time from launch to the first drawn frame.
# Usage: game_e2e.sh GAME XPROBE ASSETS_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") assets=$(realpath "$3") out=$(realpath -m "$4")

source "$(dirname "$0")/game_run.sh"

require_tools Xvfb xdotool import convert compare od
require_assets "$assets"

start_work
mkdir -p "$out"

start_display
export SDL_AUDIODRIVER=dummy

# Runs the game to its end in a copy of the assets changed by `prepare`; prints status and log.
run_failing_start() {
    local name=$1 prepare=$2
    mkdir -p "$work/$name"
    cp -r "$assets" "$work/$name/assets"
    (cd "$work/$name" && eval "$prepare")
    local status=0
    (cd "$work/$name" && timeout 60 "$game" >/dev/null 2>"$work/$name.err") || status=$?
    echo "$status"
}

# --- Start-up failures: one line, status 1, no window needed.
status=$(run_failing_start nobackground 'rm assets/background.png')
[ "$status" = 1 ] || fail "missing background.png: exit status $status, not 1"
[ "$(strip_dates "$work/nobackground.err")" = \
    "Failed to load background.png: open assets/background.png: No such file or directory" ] ||
    fail "missing background.png logged: $(cat "$work/nobackground.err")"
grep -qE "${log_date_pattern}Failed" "$work/nobackground.err" ||
    fail "the failure line has no date prefix: $(cat "$work/nobackground.err")"

status=$(run_failing_start badsoldier 'head -c 200 assets/Soldier.aseprite >s && mv s assets/Soldier.aseprite')
[ "$status" = 1 ] || fail "damaged Soldier.aseprite: exit status $status, not 1"
[ "$(wc -l <"$work/badsoldier.err")" = 1 ] && grep -q ' Failed to load Soldier.aseprite: ' "$work/badsoldier.err" ||
    fail "damaged Soldier.aseprite logged: $(cat "$work/badsoldier.err")"
echo "ok: start-up failures end with their line and status 1"

# --- A real run.
mkdir -p "$work/run"
cp -r "$assets" "$work/run/assets"
background=$work/run/assets/background.png
wait_for_first_frame "$probe" "$window_x" "$window_y" 90000 >"$work/first_frame" &
probe_pid=$!
sleep 0.2  # the probe is watching before the game starts
launched=$(date +%s%N)
# Leak checking off for the windowed run only (windowed_asan_options says why).
(cd "$work/run" && ASAN_OPTIONS=$windowed_asan_options exec "$game" >"$work/game.out" \
    2>"$work/game.err") &
game_pid=$!

window=$(find_game_window)
[ -n "$window" ] || fail "no window titled \"$game_title\" appeared"
wait "$probe_pid" || fail "the first frame never showed the health bar at the expected place"
echo "start-up to the first drawn frame: $((($(cat "$work/first_frame") - launched) / 1000000)) ms"

eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH x $HEIGHT" = "$game_width x $game_height" ] ||
    fail "window is ${WIDTH}x$HEIGHT, not ${game_width}x$game_height"
[ "$X,$Y" = "$window_x,$window_y" ] || fail "window at $X,$Y, not centred at $window_x,$window_y"

# Everything that needs the running game comes first, quickly: the first orc starts 300 pixels to
# the right and reaches the idle soldier in about two seconds. Held keys walk him left, away from
# it; the pictures are examined once the game has ended.
import -window root "$work/first-root.png"
xdotool windowfocus --sync "$window"
xdotool keydown Left
sleep 1.5
xdotool keyup Left
import -window root "$work/walked-root.png"

# Closing the window ends the game with status 0 and nothing more logged.
close_game "$window"
cp "$work/game.err" "$out/game.err"
[ "$game_status" = 0 ] || fail "closing the window: exit status $game_status, not 0"

# The window's part of a screenshot, and its raw RGB bytes for pixel look-ups.
crop_window() {
    window_part "$work/$1-root.png" "$out/$1.png"
    convert "$out/$1.png" -depth 8 "rgb:$work/$1.rgb"
}
pixel() { # image x y: "r g b"
    od -An -tu1 -j $((($3 * game_width + $2) * 3)) -N3 "$work/$1.rgb" | xargs
}
# Pixels of `image` that differ from the background picture within a rectangle WxH+X+Y.
drawn_over() {
    differing "$out/$1.png" "$background" "$2"
}
# The horizontal centre of what differs from the background within a rectangle WxH+X+Y, in
# window coordinates, or nothing.
figure_centre() {
    local w h x y
    read -r w h x y < <(figure_box "$out/$1.png" "$background" "$2")
    [ "$w" -gt 0 ] && echo $((x + w / 2))
}
convert "$background" -depth 8 "rgb:$work/background.rgb"
crop_window first
crop_window walked

# Background: at the origin, unscaled, wherever nothing is drawn over it (above the characters'
# boxes, left of the soldier's).
for point in "100 100" "700 150" "1450 150" "1000 60" "100 500" "200 900"; do
    read -r x y <<<"$point"
    [ "$(pixel first "$x" "$y")" = "$(pixel background "$x" "$y")" ] ||
        fail "background pixel $x,$y is $(pixel first "$x" "$y"), the picture has $(pixel background "$x" "$y")"
done
# The health bar: full green at 100 health, 300x20 at (618, 964), the background around it.
for point in "618 964" "917 983" "700 970"; do
    read -r x y <<<"$point"
    [ "$(pixel first "$x" "$y")" = "0 255 0" ] || fail "health bar pixel $x,$y is $(pixel first "$x" "$y")"
done
for point in "617 970" "918 970" "700 963" "700 984"; do
    read -r x y <<<"$point"
    [ "$(pixel first "$x" "$y")" = "$(pixel background "$x" "$y")" ] || fail "pixel $x,$y beside the bar is drawn over"
done
# The texts: glyphs in their rows, nothing changed in the rows around them.
[ "$(drawn_over first 98x13+20+19)" -gt 20 ] || fail "no \"Orcs Killed: 0\" in rows 19-31"
[ "$(drawn_over first 98x6+20+13)$(drawn_over first 98x6+20+32)" = 00 ] ||
    fail "pixels above or below the kill counter are drawn over"
[ "$(drawn_over first 84x13+618+943)" -gt 20 ] || fail "no \"Health: 100%\" in rows 943-955"
[ "$(drawn_over first 84x6+618+937)$(drawn_over first 84x8+618+956)" = 00 ] ||
    fail "pixels above the health text or between it and the bar are drawn over"
# The soldier: drawn around the screen's centre on the ground line, left of the orc.
soldier=$(figure_centre first 650x723+268+217)
[ -n "$soldier" ] && [ "$(drawn_over first 650x723+268+217)" -gt 500 ] || fail "no soldier near the centre"
[ "$soldier" -gt 618 ] && [ "$soldier" -lt 918 ] || fail "the soldier is centred at x $soldier, not near 768"
echo "ok: window, background, HUD and soldier (centred at x $soldier)"

# Walked left by the keys: a second and a half of walking covers far more than the 100 pixels of
# a knock-back, which a slow start on a loaded machine may add when the orc arrives first.
walked=$(figure_centre walked 700x723+0+217)
[ -n "$walked" ] && [ "$walked" -lt $((soldier - 200)) ] ||
    fail "holding Left did not move the soldier left (centre ${walked:-none}, was $soldier)"
echo "ok: the soldier walked left to x $walked"

read -r frames width height depth < <(od -An -tu2 -j6 -N8 "$work/run/assets/Soldier.aseprite")
mapfile -t lines < <(strip_dates "$work/game.err")
problem=$(startup_problem "${lines[@]}")
[ -z "$problem" ] || fail "$problem"
[ "${lines[5]}" = "Loaded Aseprite file: ${width}x$height, $frames frames, $depth bpp" ] ||
    fail "line 6 is \"${lines[5]}\""
[ "$(undated_lines "$work/game.err")" = 0 ] || fail "a line lacks the date prefix"
echo "ok: six start-up lines; closing the window exits 0 with nothing more logged"
echo "screenshots: $out/first.png $out/walked.png"
