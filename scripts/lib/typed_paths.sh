# shellcheck shell=bash
# shellcheck disable=SC2154  # $probe, the logs' patterns and exit_status come from the sourcing side
# Sourced by the checks of the release's launchers (tests/release/install_check.sh,
# scripts/release-check): the game started as a player types it, from a folder of theirs with no
# assets in it, takes the paths on its command line from that folder. The sourcing script gives
# `fail MESSAGE`, the X11 probe as $probe and a display; game.sh, game_log.sh and wait.sh are
# sourced.
#
# check_typed_paths NAME FOLDER REPLAY COMMAND...: COMMAND (a launcher, or wine and a program)
# run in FOLDER, made afresh with REPLAY copied into FOLDER/games:
#   --replay games/given.replay --verify          verifies it (status 0);
#   --record nowhere/mine.replay                  is refused with one line and status 2;
#   --record games/mine.replay                    opens the window; closed, status 0, and the file
#                                                 lies in FOLDER/games and verifies;
# and nothing else is written in FOLDER. The logs go to FOLDER.log/.
check_typed_paths() {
    local name=$1 folder=$2 replay=$3
    shift 3
    local logs=$folder.log
    rm -rf "$folder" "$logs"
    mkdir -p "$folder/games" "$logs"
    cp "$replay" "$folder/games/given.replay"

    verify_typed_path "$name" "$folder" games/given.replay "$@"

    local status=0 line
    line=$(cd "$folder" && timeout 60 "$@" --record nowhere/mine.replay 2>&1 >/dev/null) ||
        status=$?
    [ "$status" = 2 ] || fail "$name: --record into a missing folder: status $status, not 2: $line"
    [ "$(strip_dates <<<"$line" | tr -d '\r')" = \
        "Cannot record to nowhere/mine.replay: there is no folder nowhere" ] ||
        fail "$name: --record into a missing folder said: $line"

    (cd "$folder" && exec "$@" --record games/mine.replay >/dev/null 2>"$logs/game.err") &
    local pid=$! window
    window=$(find_game_window) || true
    [ -n "$window" ] || fail "$name: --record games/mine.replay: no window; log: $(cat "$logs/game.err")"
    wait_until 60 has_lines "$logs/game.err" "$startup_file_pattern" 1 ||
        fail "$name: --record games/mine.replay: the game did not start; log: $(cat "$logs/game.err")"
    "$probe" close "$window"
    wait_for_exit "$pid" 30 || fail "$name: the game did not end when its window was closed"
    [ "$exit_status" = 0 ] || fail "$name: closing the recorded game: status $exit_status"
    [ -s "$folder/games/mine.replay" ] ||
        fail "$name: --record games/mine.replay wrote nothing there; log: $(cat "$logs/game.err")"
    verify_typed_path "$name" "$folder" games/mine.replay "$@"

    local written
    written=$(cd "$folder" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
    [ "$written" = "./games ./games/given.replay ./games/mine.replay " ] ||
        fail "$name: the folder the game was started in holds: $written"
}

# verify_typed_path NAME FOLDER FILE COMMAND...: --replay FILE --verify, run in FOLDER, passes.
verify_typed_path() {
    local name=$1 folder=$2 file=$3 verdict status=0
    shift 3
    verdict=$(cd "$folder" && timeout 300 "$@" --replay "$file" --verify 2>"$folder.log/verify.err") ||
        status=$?
    verdict=$(tr -d '\r' <<<"$verdict")
    [ "$status" = 0 ] ||
        fail "$name: --replay $file --verify: status $status: $verdict $(cat "$folder.log/verify.err")"
    [[ $verdict == "replay verified: $file: "* ]] || fail "$name: --verify said \"$verdict\""
}
