# Sourced by the scripts that run the real game: what each of them checks before it starts, how it
# fails, cleans up and reads the game's log.
#   skip MESSAGE                 prints it and exits 77, which ctest counts as skipped
#   fail MESSAGE                 prints it and the game's standard error ($work/game.err), exits 1
#   start_work                   makes the scratch folder $work, removed at exit together with the
#                                game ($game_pid) and the X server ($xvfb_pid) when they run
#   require_tools TOOL...        skips unless every tool is installed
#   require_assets ASSETS_DIR    skips unless every file the game reads is there
#   start_display                our own X server (xvfb.sh) with a black root, so that the first
#                                frame stands out, as DISPLAY; fails when it does not start
#   close_game WINDOW            closes it as a window manager does ($probe) and waits for the game
#                                to end; its exit status in $game_status
#   strip_dates FILE             the log lines without their "YYYY/MM/DD HH:MM:SS " prefix; a line
#                                without one is shown as it is
skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    [ -f "$work/game.err" ] && { echo "--- the game's standard error:"; cat "$work/game.err"; }
    exit 1
}
# A game that does not end on TERM within five seconds is killed, so that a failing test cannot
# wait for it forever.
stop_run() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$game_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$game_pid" 2>/dev/null
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
start_work() {
    work=$(mktemp -d)
    xvfb_pid=""
    game_pid=""
    trap stop_run EXIT
    trap 'exit 1' INT TERM HUP
}
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps installs it)"
    done
}
require_assets() {
    local file
    for file in Soldier.aseprite Orc.aseprite background.png soundtrack.mp3 attack.mp3 orc_hit.mp3 orc_die.mp3; do
        [ -f "$1/$file" ] || skip "the game's assets are not there yet ($1/$file is missing)"
    done
}
start_display() {
    source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
    start_xvfb "$work" -br || fail "$xvfb_error"
    DISPLAY=$xvfb_display
    export DISPLAY
}

close_game() {
    "$probe" close "$1" || fail "could not send WM_DELETE_WINDOW"
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 10 s after its window was closed"
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=""
}
strip_dates() {
    sed -E 's#^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ##' "$1"
}
