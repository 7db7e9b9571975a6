#!/usr/bin/env bash
# cmake --install works at any prefix: chosen at install time (--prefix, into a folder whose name
# has a space) and staged with DESTDIR. Each time the installed launcher, started from another
# folder, starts the game under our own X server (its six start-up lines), the menu entry's Exec
# names that launcher, and the installed sprite-info checks the installed soldier.
# Usage: install_check.sh BUILD_DIR
set -uo pipefail

build=$1
source "$(dirname "$0")/../e2e/game_run.sh"
start_work
start_display
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=$windowed_asan_options
mkdir "$work/elsewhere"

# The program of an installed menu entry's Exec, its quotes and escapes undone, without the
# options that follow it.
exec_of() {
    sed -n 's/^Exec=//p' "$1" | sed -E 's/ --[a-z-]+$//; s/^"(.*)"$/\1/; s/\\\\(.)/\1/g'
}
# The options the menu entry passes: what the packaged entry gives.
options_of() { sed -n 's/^Exec=.* \(--[a-z-]*\)$/\1/p' "$1"; }
started() { has_lines "$work/game.err" '' 6; }

# check_install NAME ROOT PREFIX: the install whose files lie under ROOT (DESTDIR + PREFIX).
check_install() {
    local name=$1 root=$2 prefix=$3
    local launcher=$root/games/quellbrook entry=$root/share/applications/quellbrook.desktop
    [ -x "$launcher" ] || fail "$name: no launcher at $launcher"
    local exec
    exec=$(exec_of "$entry")
    [ "$exec" = "$prefix/games/quellbrook" ] || fail "$name: the menu entry's Exec is \"$exec\""
    [ -x "${root%"$prefix"}$exec" ] || fail "$name: the menu entry's Exec is no installed file"
    [ "$(options_of "$entry")" = "$(options_of "$(dirname "$0")/../../packaging/linux/quellbrook.desktop")" ] ||
        fail "$name: the menu entry's Exec lost its options"
    (cd "$work/elsewhere" && exec "$launcher" >/dev/null 2>"$work/game.err") &
    game_pid=$!
    wait_until 60 started || fail "$name: the game did not start"
    local lines
    mapfile -t lines < <(strip_dates "$work/game.err")
    local problem
    problem=$(startup_problem "${lines[@]}")
    [ -z "$problem" ] || fail "$name: $problem"
    stop_game
    echo "ok: $name: the launcher starts the game, the menu entry names it"
    check_sprite_info "$name" "$root"
}
# The artists' tool beside the game: it checks the installed art and has its manual page.
check_sprite_info() {
    local name=$1 root=$2 out
    [ -f "$root/share/man/man1/sprite-info.1.gz" ] || fail "$name: no manual page for sprite-info"
    out=$(cd "$work/elsewhere" && "$root/bin/sprite-info" --check \
        "$root/share/games/quellbrook/assets/Soldier.aseprite" 2>&1) ||
        fail "$name: sprite-info --check of the installed soldier: $out"
    case $out in
    *": checked as the soldier: "*) echo "ok: $name: sprite-info checks the installed art" ;;
    *) fail "$name: sprite-info --check said: $out" ;;
    esac
}
stop_game() {
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}

prefix="$work/games x"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "install with --prefix: $(cat "$work/install.log")"
check_install "install-time prefix" "$prefix" "$prefix"

configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR="$work/stage d" cmake --install "$build" >"$work/install.log" 2>&1 ||
    fail "install with DESTDIR: $(cat "$work/install.log")"
check_install "DESTDIR" "$work/stage d$configured" "$configured"
