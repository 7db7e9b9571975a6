# shellcheck shell=bash
# Sourced by the end-to-end tests that run the real game: how each of them cleans up and ends the
# game; how they fail and log, what they know of the game, its log, its keys, our X server and
# screenshots comes from the scripts' library (scripts/lib), sourced here.
#   fail MESSAGE                 (scripts/lib/cli.sh) prints it and exits 1; a test that ends with
#                                a failure also shows the game's standard error ($work/game.err)
#   start_work                   makes the scratch folder $work, removed at exit together with the
#                                game ($game_pid), the window manager ($wm_pid) and the X server
#                                ($xvfb_pid) when they run; the game's settings go under
#                                $work/user
#   require_tools TOOL...        fails unless every tool is installed: a test left out would pass
#                                unnoticed
#   require_assets ASSETS_DIR    fails unless every file the game reads is there
#   start_display                our own X server with a black root, so that the first frame
#                                stands out, as DISPLAY; fails when it does not start
#   close_game WINDOW            closes it as a window manager does ($probe) and waits for the game
#                                to end; its exit status in $game_status
lib=$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib
source "$lib/cli.sh"
source "$lib/game.sh"
source "$lib/game_log.sh"
source "$lib/pictures.sh"

# A game that does not end on TERM within five seconds is killed, so that a failing test cannot
# wait for it forever.
stop_run() {
    local status=$?
    if [ "$status" != 0 ] && [ -s "${work:-}/game.err" ]; then
        { echo "--- the game's standard error:"; cat "$work/game.err"; } >&2
    fi
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        wait_until 5 process_ended "$game_pid"
        kill -KILL "$game_pid" 2>/dev/null
    fi
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
start_work() {
    work=$(mktemp -d)
    use_scratch_home "$work/user"
    xvfb_pid=""
    wm_pid=""
    game_pid=""
    trap stop_run EXIT
    trap 'exit 1' INT TERM HUP
}
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
    done
}
require_assets() {
    local file
    for file in "${game_assets[@]}"; do
        [ -f "$1/$file" ] || fail "$1/$file is missing: the game's assets are incomplete"
    done
}
start_display() {
    start_xvfb "$work" -br || fail "$xvfb_error"
    DISPLAY=$xvfb_display
    export DISPLAY
}

close_game() {
    "$probe" close "$1" || fail "could not send WM_DELETE_WINDOW"
    wait_for_exit "$game_pid" 10 || fail "the game still runs 10 s after its window was closed"
    game_status=$exit_status
    game_pid=""
}
