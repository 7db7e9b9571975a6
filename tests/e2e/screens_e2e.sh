#!/usr/bin/env bash
# The game on screens of several sizes, each our own Xvfb with a window manager (openbox) that
# frames the window with a title bar: a large one, where the window opens at its full 1536x1024,
# and a 1366x768 laptop, 1280x720 and 1024x600, where it opens smaller. On each:
# - the window's frame, title bar included, lies inside the screen;
# - the HUD's texts (the kill count, the health) and the pause veil's hint read the same, glyph for
#   glyph, as at full size: their white pixels, cut to their box, are those of the full-size
#   window, where the font draws a pixel a font pixel, every row and column of every glyph there.
# Screenshots of the whole screen, playing and paused, are left in OUTPUT_DIR.
# Usage: screens_e2e.sh GAME XPROBE ASSETS_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") assets=$(realpath "$3") out=$(realpath -m "$4")

source "$(dirname "$0")/game_run.sh"

require_tools Xvfb openbox xprop xwininfo xdotool import convert compare identify
require_assets "$assets"

start_work
mkdir -p "$out" "$work/run"
cp -r "$assets" "$work/run/assets"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=$windowed_asan_options

# The window's client area (X, Y, WIDTH, HEIGHT) and its frame's borders (LEFT, RIGHT, TOP, BOTTOM).
# (xdotool's geometry counts the frame's borders into the position once more.)
read_geometry() {
    local info extents
    info=$(xwininfo -id "$window")
    X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
    IFS=, read -r LEFT RIGHT TOP BOTTOM <<<"${extents:-0,0,0,0}"
}
frame_inside() {
    read_geometry
    [ "$TOP" -gt 0 ] && [ $((X - LEFT)) -ge 0 ] && [ $((Y - TOP)) -ge 0 ] &&
        [ $((X + WIDTH + RIGHT)) -le "$screen_width" ] && [ $((Y + HEIGHT + BOTTOM)) -le "$screen_height" ]
}

# white_ink PICTURE LEFT TOP RIGHT BOTTOM OUT: the pure white pixels of the window's part of a
# screenshot between those fractions of its width and height (percent), cut to their box.
white_ink() {
    local area
    area="$((WIDTH * ($4 - $2) / 100))x$((HEIGHT * ($5 - $3) / 100))"
    area+="+$((X + WIDTH * $2 / 100))+$((Y + HEIGHT * $3 / 100))"
    convert "$1" -crop "$area" +repage -fill black +opaque white -trim +repage "$6" 2>/dev/null
}
same_ink() {
    [ "$(identify -format %wx%h "$1")" = "$(identify -format %wx%h "$2")" ] &&
        [ "$(differing "$1" "$2")" = 0 ]
}
# The texts, each in a part of the window that holds no other white: the kill count at the top
# left, the health over the bar at the bottom, the pause hint under the large title.
kills_part=(0 0 25 10) health_part=(30 85 70 94) hint_part=(20 50 80 57)

# reads_as_full_size PICTURE PART_NAME...: whether each text of the screenshot, taken into PICTURE,
# has the full-size window's ink.
reads_as_full_size() {
    import -window root "$1"
    local name part
    for name in "${@:2}"; do
        declare -n part="${name}_part"
        white_ink "$1" "${part[@]}" "$work/$size-$name.png" || return 1
        same_ink "$work/$size-$name.png" "$work/full-$name.png" || return 1
    done
}

run_on_screen() {
    size=$1
    screen_width=${size%x*} screen_height=${size#*x}
    xvfb_width=$screen_width xvfb_height=$screen_height
    start_display
    start_window_manager "$work" || fail "$size: openbox did not start"
    (cd "$work/run" && exec "$game" >"$work/game.out" 2>"$work/game.err") &
    game_pid=$!
    window=$(find_game_window)
    [ -n "$window" ] || fail "$size: no game window appeared"
    wait_until 10 frame_inside ||
        fail "$size: the window's frame ($((X - LEFT)),$((Y - TOP)) $((LEFT + WIDTH + RIGHT))x$((TOP + HEIGHT + BOTTOM))) runs past the screen"
    echo "ok: $size: the window is ${WIDTH}x$HEIGHT at $X,$Y, its frame inside the screen"
}

stop_screen() {
    close_game "$window"
    [ "$game_status" = 0 ] || fail "$size: closing the window: exit status $game_status, not 0"
    kill "$wm_pid" "$xvfb_pid"
    wait "$wm_pid" "$xvfb_pid" 2>/dev/null
    wm_pid="" xvfb_pid=""
}

press_pause() { xdotool windowfocus --sync "$window" key p; }

# Full size: the texts the others must match.
run_on_screen 1920x1200
[ "${WIDTH}x$HEIGHT" = 1536x1024 ] || fail "$size: the window is ${WIDTH}x$HEIGHT, not its full 1536x1024"
has_hud() {
    import -window root "$out/$size-play.png"
    white_ink "$out/$size-play.png" "${kills_part[@]}" "$work/full-kills.png" &&
        white_ink "$out/$size-play.png" "${health_part[@]}" "$work/full-health.png" &&
        [ "$(identify -format %w "$work/full-kills.png")" -gt 50 ] &&
        [ "$(identify -format %w "$work/full-health.png")" -gt 50 ]
}
wait_until 20 has_hud || fail "$size: no kill count and health in white"
press_pause
has_hint() {
    import -window root "$out/$size-paused.png"
    white_ink "$out/$size-paused.png" "${hint_part[@]}" "$work/full-hint.png" &&
        [ "$(identify -format %w "$work/full-hint.png")" -gt 100 ]
}
wait_until 10 has_hint || fail "$size: no pause hint in white"
stop_screen

for size in 1366x768 1280x720 1024x600; do
    run_on_screen "$size"
    wait_until 20 reads_as_full_size "$out/$size-play.png" kills health ||
        fail "$size: the HUD does not read as at full size (see $out/$size-play.png)"
    press_pause
    wait_until 10 reads_as_full_size "$out/$size-paused.png" hint ||
        fail "$size: the pause hint does not read as at full size (see $out/$size-paused.png)"
    echo "ok: $size: the kill count, the health and the pause hint read glyph for glyph as at full size"
    stop_screen
done
echo "screenshots: $out"
