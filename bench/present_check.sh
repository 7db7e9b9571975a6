#!/usr/bin/env bash
# What showing a finished frame costs, and that every way of showing it gives the same pixels:
# frame_bench --present under our own Xvfb, once through the window's own pixels (the way on a
# machine without a GPU), once through SDL's software renderer and once through its OpenGL one
# (Mesa's llvmpipe here), each forced with SDL_RENDER_DRIVER. Screenshots of the three are compared
# pixel for pixel and kept in OUT_DIR.
# Screenshots that show no scene (a blank window matches a blank window) fail.
#
# Needs Xvfb and ImageMagick (scripts/install-deps installs both).
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bench/present_check.sh [BUILD_DIR] [FRAMES] [OUT_DIR]   (defaults: build/release 600 build/present)
What showing a frame costs each way, and that every way shows the same pixels."
script_name=present_check
# shellcheck source=scripts/lib/cli.sh
source "$repo/scripts/lib/cli.sh"
take_options -- "$@"
build=$(realpath -m -- "${1:-$repo/build/release}")
frames=${2:-600}
out=$(realpath -m -- "${3:-$repo/build/present}")
bench="$build/bench/frame_bench"

[ $# -le 3 ] || usage_error "too many arguments"
[[ $frames =~ ^[1-9][0-9]*$ ]] || usage_error "FRAMES is a whole number above 0, not \"$frames\""
for tool in Xvfb import compare; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done
[ -x "$bench" ] || die "no $bench (cmake --preset release && cmake --build --preset release)"

work=$(mktemp -d)
# Whatever is still running (the X server, a benchmark) goes with the script.
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
mkdir -p "$out"

source "$repo/scripts/lib/xvfb.sh"
start_xvfb "$work" -br || die "$xvfb_error"
export DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy

# Runs one way of showing, prints its figures and takes the screenshot OUT_DIR/NAME.png.
show() {
    local name=$1 driver=$2
    : >"$work/$name.out"
    (cd "$repo" && SDL_RENDER_DRIVER=$driver exec "$bench" --frames "$frames" --present --hold \
        >"$work/$name.out" 2>"$work/$name.err") &
    local run_pid=$!
    for _ in $(seq 600); do
        [ -s "$work/$name.out" ] && break
        kill -0 "$run_pid" 2>/dev/null || die "$name: $(cat "$work/$name.err")"
        sleep 0.1
    done
    [ -s "$work/$name.out" ] || die "$name: no figures after a minute"
    sleep 0.3 # a few more frames on screen
    import -window root "$out/$name.png" || die "$name: no screenshot"
    # The scene has thousands of colours; a window that shows nothing has one or two.
    local colours
    colours=$(convert "$out/$name.png" -format %k info:)
    [ "$colours" -gt 100 ] || die "$name: the screenshot shows no scene ($colours colours)"
    kill -TERM "$run_pid" 2>/dev/null
    wait "$run_pid" 2>/dev/null
    printf '%-16s %s\n' "$name" "$(cat "$work/$name.out")"
}

show window-pixels ""
show software software
show opengl opengl

status=0
for name in software opengl; do
    differing=$(compare -metric AE "$out/window-pixels.png" "$out/$name.png" null: 2>&1)
    echo "pixels that differ between window-pixels and $name: $differing"
    [ "$differing" = 0 ] || status=1
done
echo "screenshots: $out/{window-pixels,software,opengl}.png"
exit $status
