#!/usr/bin/env bash
# Start-up, CPU and peak memory of the real game against the floor SDL itself sets on this machine
# (bench/minimal_sdl: a 1536x1024 picture shown 60 times a second through the window's own pixels,
# with SDL_mixer's device open), under our own Xvfb, with SDL's dummy audio driver for both.
#   start-up: from exec to the first frame presented, seen by watching a pixel of the window that
#             the first frame turns green (the health bar); median of RUNS runs each;
#   CPU:      user + system CPU seconds over SECONDS of play (the soldier idle, orcs coming),
#             all threads included (SDL_mixer mixes on a thread of its own);
#   memory:   the maximum resident set of the same runs.
# The game ends by itself when the idle soldier dies; CPU is then compared per second of run. A run
# cut short is closed as a player closes it, by its window, so that it ends as it always does and
# GNU time's figures stand alone; a run that measured no CPU, no memory or no window fails.
#
# Needs Xvfb, xdotool, a C compiler and libX11 headers (for the pixel probe), GNU time.
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bench/startup_cpu.sh [BUILD_DIR] [RUNS] [SECONDS] [ROUNDS]   (defaults: build/release 5 20 3)
Start-up, CPU per second and peak memory of the game against a minimal SDL program."
script_name=startup_cpu
# shellcheck source=scripts/lib/cli.sh
source "$repo/scripts/lib/cli.sh"
take_options -- "$@"
build=$(realpath -m -- "${1:-$repo/build/release}")
runs=${2:-5}
seconds=${3:-20}
rounds=${4:-3}
game="$build/quellbrook"
minimal="$build/bench/minimal_sdl"

[ $# -le 4 ] || usage_error "too many arguments"
for count in "$runs" "$seconds" "$rounds"; do
    [[ $count =~ ^[1-9][0-9]*$ ]] ||
        usage_error "RUNS, SECONDS and ROUNDS are whole numbers above 0, not \"$count\""
done
for tool in Xvfb xdotool cc /usr/bin/time; do
    command -v "$tool" >/dev/null || die "$tool is not installed"
done
[ -x "$game" ] || die "no $game (cmake --preset release && cmake --build --preset release)"
[ -x "$minimal" ] || die "no $minimal (the release preset builds it with QUELL_BENCH=ON)"

# shellcheck source=scripts/lib/game.sh
source "$repo/scripts/lib/game.sh"
work=$(mktemp -d)
xvfb_pid=""
run_pid=""
trap 'stop_all "$work" "$run_pid" "$xvfb_pid"' EXIT
trap 'exit 1' INT TERM HUP

probe="$work/xprobe"
build_xprobe "$probe" || die "cannot build the pixel probe"

# A black root (-br), so that the window's first frame stands out.
start_xvfb "$work" -br || die "$xvfb_error"
export DISPLAY=$xvfb_display
export SDL_AUDIODRIVER=dummy

# Both windows open centred, of the same size; the game's health bar covers this pixel.
pixelX=$((window_x + 620)) pixelY=$((window_y + 970))

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Waits until nothing but the black root shows at the watched pixel.
wait_for_black() {
    "$probe" wait-pixel "$pixelX" "$pixelY" 000000 10000 >/dev/null || die "the screen never cleared"
}

# Milliseconds from exec to the first green frame, for one run of the program "$@".
startup_once() {
    wait_for_black
    "$probe" wait-pixel "$pixelX" "$pixelY" 00ff00 60000 >"$work/seen" &
    local probe_pid=$!
    sleep 0.2 # the probe is watching before the program starts
    local launched
    launched=$(date +%s%N)
    (cd "$repo" && exec "$@" >/dev/null 2>"$work/run.err") &
    run_pid=$!
    wait "$probe_pid" || die "no first frame from $*: $(cat "$work/run.err")"
    kill -TERM "$run_pid" 2>/dev/null
    wait "$run_pid" 2>/dev/null
    run_pid=""
    echo $((($(cat "$work/seen") - launched) / 1000000))
}


# "cpu_seconds elapsed_seconds max_rss_kb" for a run of SECONDS (or less, if it ends itself).
usage_run() {
    wait_for_black
    rm -f "$work/usage"
    # GNU time puts a line of its own before the figures when the program ends by a signal: the
    # figures are found by their mark.
    (cd "$repo" && exec /usr/bin/time -f 'figures %U %S %e %M' -o "$work/usage" "$@" \
        >/dev/null 2>"$work/run.err") &
    run_pid=$!
    local launched=$SECONDS window
    window=$(find_window_of_run) || die "no window from $*: $(cat "$work/run.err")"
    wait_until "$((seconds - (SECONDS - launched)))" process_ended "$run_pid"
    close_window_of "$window" "$*"
    wait "$run_pid" 2>/dev/null
    run_pid=""
    local figures
    figures=$(awk '$1 == "figures" { printf "%.2f %.2f %d\n", $2 + $3, $4, $5 }' "$work/usage" 2>/dev/null)
    [ -n "$figures" ] || die "no usage figures for $*: $(cat "$work/usage" "$work/run.err" 2>/dev/null)"
    read -r cpu elapsed rss <<<"$figures"
    awk -v v="$cpu" 'BEGIN { exit !(v > 0) }' || die "$* measured no CPU time: $figures"
    awk -v v="$elapsed" 'BEGIN { exit !(v > 0) }' || die "$* measured no run time: $figures"
    [ "$rss" -gt 0 ] || die "$* measured no memory: $figures"
    echo "$figures"
}

# find_window_of_run: the id of the window that the program under GNU time opens, within 60 s.
find_window_of_run() {
    wait_until 10 run_child_started || return 1
    timeout 60 xdotool search --sync --onlyvisible --pid "$run_child" 2>/dev/null | head -n 1 | grep .
}
run_child_started() { run_child=$(pgrep -P "$run_pid"); [ -n "$run_child" ]; }

# close_window_of WINDOW NAME: closes a window still open the way a window manager does, and waits
# up to 10 s for its program to end.
close_window_of() {
    process_ended "$run_pid" && return
    "$probe" close "$1" >/dev/null 2>&1
    wait_until 10 process_ended "$run_pid" || die "$2 did not end when its window was closed"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'
}
rate() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0) ? a / b : 0 }'
}

# The two programs take turns here too, so that a busy spell of the machine falls on both.
echo "start-up: exec to the first frame presented, median of $(count "$runs" run) each (target: within 1.2x)"
floor_starts=() game_starts=()
for _ in $(seq "$runs"); do
    floor_starts+=("$(startup_once "$minimal")")
    game_starts+=("$(startup_once "$game")")
done
floor_ms=$(printf '%s\n' "${floor_starts[@]}" | median)
game_ms=$(printf '%s\n' "${game_starts[@]}" | median)
echo "  minimal_sdl  ${floor_ms} ms"
echo "  quellbrook   ${game_ms} ms   ($(ratio "$game_ms" "$floor_ms")x the floor)"

# Short runs on a shared machine swing from one to the next, so the two programs take turns for
# ROUNDS rounds and the medians are compared.
echo "CPU and peak memory over up to ${seconds} s, $(count "$rounds" round) taking turns (targets: CPU within 1.5x, memory within 1.3x)"
floor_rates=() game_rates=() floor_rsses=() game_rsses=()
for round in $(seq "$rounds"); do
    read -r floor_cpu floor_s floor_rss <<<"$(usage_run "$minimal")"
    read -r game_cpu game_s game_rss <<<"$(usage_run "$game")"
    floor_rates+=("$(rate "$floor_cpu" "$floor_s")") game_rates+=("$(rate "$game_cpu" "$game_s")")
    floor_rsses+=("$floor_rss") game_rsses+=("$game_rss")
    echo "  round $round: minimal_sdl ${floor_cpu} CPU s in ${floor_s} s, max RSS ${floor_rss} kB;" \
        "quellbrook ${game_cpu} CPU s in ${game_s} s, max RSS ${game_rss} kB"
done
floor_rate=$(printf '%s\n' "${floor_rates[@]}" | median)
game_rate=$(printf '%s\n' "${game_rates[@]}" | median)
floor_rss=$(printf '%s\n' "${floor_rsses[@]}" | median)
game_rss=$(printf '%s\n' "${game_rsses[@]}" | median)
echo "  medians: minimal_sdl ${floor_rate} CPU s/s, ${floor_rss} kB; quellbrook ${game_rate} CPU s/s, ${game_rss} kB"
echo "  CPU per second: $(ratio "$game_rate" "$floor_rate")x the floor   peak memory: $(ratio "$game_rss" "$floor_rss")x the floor"
