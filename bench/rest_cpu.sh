#!/usr/bin/env bash
# What the game costs while it plays, is paused, is minimised and is shown again still paused,
# against bench/minimal_sdl (one picture shown 60 times a second) shown and minimised, under our own
# Xvfb with openbox and SDL's dummy audio driver. CPU from /proc/PID/stat (user + system, every
# thread) over SECONDS in each state, as a share of one core, and the context switches per second
# (all threads) while paused and while minimised. Builds named together are measured in
# turns, round after round, so that the machine's load falls on them alike.
#
# Needs Xvfb, openbox, xdotool, xprop.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bench/rest_cpu.sh [--seconds S] [--rounds N] BUILD_DIR...   (defaults: 3 s, 1 round)
Each BUILD_DIR holds quellbrook (and bench/minimal_sdl for the first one, when it is there)."
script_name=bench/rest_cpu.sh
source "$repo/scripts/lib/cli.sh"
source "$repo/scripts/lib/game.sh"
source "$repo/scripts/lib/cpu.sh"
take_options --seconds --rounds -- "$@"

seconds=3 rounds=1 builds=()
while [ $# -gt 0 ]; do
    case $1 in
        --seconds | --rounds)
            [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage_error "$1 takes a whole number above 0"
            [ "$1" = --seconds ] && seconds=$2 || rounds=$2
            shift 2
            ;;
        *)
            [ -x "$1/quellbrook" ] || usage_error "no quellbrook in $1"
            builds+=("$(realpath "$1")")
            shift
            ;;
    esac
done
[ ${#builds[@]} -gt 0 ] || usage_error "no BUILD_DIR"
for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps installs it)"
done

work=$(mktemp -d)
xvfb_pid="" wm_pid="" run_pid=""
trap 'stop_all "$work" "$run_pid" "$wm_pid" "$xvfb_pid"' EXIT
trap 'exit 1' INT TERM HUP

start_xvfb "$work" -br || die "$xvfb_error"
export DISPLAY=$xvfb_display SDL_AUDIODRIVER=dummy
start_window_manager "$work" || die "openbox did not start"
cp -r "$repo/assets" "$work/assets"

ended() {
    kill "$run_pid" 2>/dev/null
    wait "$run_pid" 2>/dev/null
    run_pid=""
}
is_minimised() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
is_shown() { ! is_minimised "$1"; }
minimise() { xdotool windowminimize --sync "$1" && wait_until 5 is_minimised "$1" && sleep 1; }
restore() { xdotool windowactivate "$1" && wait_until 5 is_shown "$1" && sleep 1; }

# measure_game BUILD: one line, the four states.
measure_game() {
    local window playing paused minimised restored pausedWakes minimisedWakes
    (cd "$work" && exec "$1/quellbrook" >/dev/null 2>&1) &
    run_pid=$!
    window=$(find_game_window)
    [ -n "$window" ] || { log "no window from $1"; return 1; }
    xdotool windowfocus --sync "$window"
    sleep 2
    playing=$(cpu_share "$run_pid" "$seconds")
    press p && sleep 1
    paused=$(cpu_share "$run_pid" "$seconds")
    pausedWakes=$(wakeups_per_second "$run_pid" "$seconds")
    minimise "$window"
    minimised=$(cpu_share "$run_pid" "$seconds")
    minimisedWakes=$(wakeups_per_second "$run_pid" "$seconds")
    restore "$window"
    sleep 1
    restored=$(cpu_share "$run_pid" "$seconds")
    ended
    printf '%-36s playing %5s%%  paused %5s%%  minimised %5s%%  restored, paused %5s%%' \
        "$1" "$playing" "$paused" "$minimised" "$restored"
    printf '  switches/s paused %s, minimised %s\n' "$pausedWakes" "$minimisedWakes"
}

# measure_minimal PROGRAM: shown and minimised.
measure_minimal() {
    local window shown minimised
    "$1" >/dev/null 2>&1 &
    run_pid=$!
    window=$(timeout 30 xdotool search --sync --name '^minimal_sdl$' | head -n 1)
    [ -n "$window" ] || { log "no window from $1"; return 1; }
    sleep 2
    shown=$(cpu_share "$run_pid" "$seconds")
    minimise "$window"
    minimised=$(cpu_share "$run_pid" "$seconds")
    ended
    printf '%-36s shown   %5s%%  minimised %5s%%\n' "$1" "$shown" "$minimised"
}

echo "CPU over $seconds s in each state, % of one core ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
minimal="${builds[0]}/bench/minimal_sdl"
for ((round = 1; round <= rounds; ++round)); do
    for build in "${builds[@]}"; do
        measure_game "$build"
    done
    [ -x "$minimal" ] && measure_minimal "$minimal"
done
