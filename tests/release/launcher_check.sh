#!/usr/bin/env bash
# The launchers a player starts the game by (the tarball's, at the top of its folder, and the
# installed one, in PREFIX/games) start the program they lie beside, wherever the folder was put and
# however the launcher is reached (by path, through a symbolic link, from another folder), in the
# folder the player is in, with every argument unchanged. A player's game gets --play-again in
# front; watching or checking a recording (--replay, --verify) does not, even after --record.
# A stand-in program reports what it got.
# Usage: launcher_check.sh TARBALL_LAUNCHER INSTALLED_LAUNCHER
set -uo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# place LAUNCHER FOLDER PROGRAM_FOLDER: the launcher in FOLDER and a stand-in program where it
# looks for the game.
place() {
    mkdir -p "$2" "$3"
    cp "$1" "$2/quellbrook"
    cat >"$3/quellbrook" <<'PROGRAM'
#!/bin/sh
pwd -P
for argument; do printf '[%s]\n' "$argument"; done
PROGRAM
    chmod +x "$2/quellbrook" "$3/quellbrook"
}
tarball="$work/unpacked here/quellbrook 1.0"
place "$1" "$tarball" "$tarball/bin"
installed="$work/prefix x"
place "$2" "$installed/games" "$installed/lib/games/quellbrook"
mkdir -p "$work/elsewhere" "$work/links"
ln -s "$tarball/quellbrook" "$work/links/tarball"
ln -s "$installed/games/quellbrook" "$work/links/installed"
here=$(cd "$work/elsewhere" && pwd -P)

# expect WAY EXPECTED_ARGUMENTS -- ARGUMENTS...
expect() {
    local way=$1 expected=$2 got
    shift 3
    got=$(cd "$work/elsewhere" && "$way" "$@" | tr '\n' ' ')
    if [ "$got" != "$here $expected" ]; then
        echo "FAIL: $way $*: the program saw: $got" >&2
        failed=1
    fi
}
for way in "$tarball/quellbrook" "$work/links/tarball" "../unpacked here/quellbrook 1.0/quellbrook" \
    "$installed/games/quellbrook" "$work/links/installed" "../prefix x/games/quellbrook"; do
    expect "$way" "[--play-again] " --
    expect "$way" "[--play-again] [--record] [two words] [] " -- --record "two words" ""
    expect "$way" "[--play-again] [--record] [--replay] " -- --record --replay
    expect "$way" "[--replay] [a b.replay] " -- --replay "a b.replay"
    expect "$way" "[--replay] [x.replay] [--verify] " -- --replay x.replay --verify
    expect "$way" "[--record] [y] [--replay] [x] " -- --record y --replay x
done
[ "$failed" = 0 ] &&
    echo "ok: the launchers start the program in the player's folder, --play-again for a player's game"
exit "$failed"
