#!/usr/bin/env bash
# The release's own launchers, end to end, with the game of this build: a cmake --install tree at a
# prefix chosen when installing (a folder whose name has a space), the same staged with DESTDIR,
# and the Linux tarball's folder (scripts/lib/tarball.sh) unpacked into a folder with a space. Each
# launcher, started from another folder with no assets in it, starts the game under our own X
# server (its six start-up lines), and the menu entry's Exec names the installed launcher. From
# that other folder, with paths relative to it: --replay FILE --verify verifies a recording;
# --record FILE records the game into that folder, and the file verifies; --record into a folder
# that is not there is refused at once with one line and status 2. Nothing else is written there.
# The installed sprite-info checks the installed soldier and has its manual page.
# Usage: install_check.sh BUILD_DIR SOURCE_DIR REPLAY
set -uo pipefail

build=$1 source=$2 replay=$(realpath "$3")
source "$(dirname "$0")/../e2e/game_run.sh"
source "$source/scripts/lib/tarball.sh"
source "$source/scripts/lib/typed_paths.sh"
start_work
start_display
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=$windowed_asan_options
probe=$build/tests/e2e/xprobe

# The program of an installed menu entry's Exec, its quotes and escapes undone, without the
# options that follow it.
exec_of() {
    sed -n 's/^Exec=//p' "$1" | sed -E 's/ --[a-z-]+$//; s/^"(.*)"$/\1/; s/\\\\(.)/\1/g'
}
# The options the menu entry passes: what the packaged entry gives.
options_of() { sed -n 's/^Exec=.* \(--[a-z-]*\)$/\1/p' "$1"; }
started() { has_lines "$work/game.err" '' 6; }

# check_entry NAME ROOT PREFIX: the menu entry of the install whose files lie under ROOT (DESTDIR
# + PREFIX) names its launcher.
check_entry() {
    local name=$1 root=$2 prefix=$3
    local entry=$root/share/applications/quellbrook.desktop exec
    exec=$(exec_of "$entry")
    [ "$exec" = "$prefix/games/quellbrook" ] || fail "$name: the menu entry's Exec is \"$exec\""
    [ -x "${root%"$prefix"}$exec" ] || fail "$name: the menu entry's Exec is no installed file"
    [ "$(options_of "$entry")" = "$(options_of "$source/packaging/linux/quellbrook.desktop")" ] ||
        fail "$name: the menu entry's Exec lost its options"
    echo "ok: $name: the menu entry names the launcher"
}

# start_game NAME LAUNCHER: the launcher from another folder, until its game has logged the six
# lines of a start, checked; its window in `window`.
start_game() {
    local name=$1
    shift
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && exec "$@" >/dev/null 2>"$work/game.err") &
    game_pid=$!
    window=$(find_game_window --pid "$game_pid")
    [ -n "$window" ] || fail "$name: no game window"
    wait_until 60 started || fail "$name: the game did not start"
    local lines problem
    mapfile -t lines < <(strip_dates "$work/game.err")
    problem=$(startup_problem "${lines[@]}")
    [ -z "$problem" ] || fail "$name: $problem"
}

# The artists' tool beside the game: it checks the installed art and has its manual page.
check_sprite_info() {
    local name=$1 root=$2 out
    [ -f "$root/share/man/man1/sprite-info.1.gz" ] || fail "$name: no manual page for sprite-info"
    mkdir -p "$work/elsewhere"
    out=$(cd "$work/elsewhere" && "$root/bin/sprite-info" --check \
        "$root/share/games/quellbrook/assets/Soldier.aseprite" 2>&1) ||
        fail "$name: sprite-info --check of the installed soldier: $out"
    case $out in
    *": checked as the soldier: "*) echo "ok: $name: sprite-info checks the installed art" ;;
    *) fail "$name: sprite-info --check said: $out" ;;
    esac
}

# check_launcher NAME LAUNCHER: the launcher started as a player would start it, from elsewhere.
check_launcher() {
    [ -x "$2" ] || fail "$1: no launcher at $2"
    check_typed_paths "$1" "$work/$1 elsewhere" "$replay" "$2"
    echo "ok: $1: from another folder, --replay --verify, --record and its refusal take paths from there"
}

prefix="$work/games x"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "install with --prefix: $(cat "$work/install.log")"
check_entry "install-time prefix" "$prefix" "$prefix"
check_launcher "install-time prefix" "$prefix/games/quellbrook"
check_sprite_info "install-time prefix" "$prefix"

configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR="$work/stage d" cmake --install "$build" >"$work/install.log" 2>&1 ||
    fail "install with DESTDIR: $(cat "$work/install.log")"
check_entry "DESTDIR" "$work/stage d$configured" "$configured"
start_game "DESTDIR" "$work/stage d$configured/games/quellbrook"
close_game "$window"
[ "$game_status" = 0 ] || fail "DESTDIR: closing the game: status $game_status"
echo "ok: DESTDIR: the staged launcher starts the game from another folder"
check_sprite_info "DESTDIR" "$work/stage d$configured"

tarball="$work/unpacked x/quellbrook"
mkdir -p "$work/unpacked x"
stage_tarball_folder "$build" "$source" "$tarball" || fail "could not stage the tarball's folder"
check_launcher "the tarball" "$tarball/quellbrook"
