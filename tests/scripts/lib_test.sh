#!/usr/bin/env bash
# The scripts' library (scripts/lib) on its own, where the end-to-end runs cannot reach: the
# installer with apt-get, dpkg-query, sudo and id stood in for, the start-up lines it must tell
# apart, the waits' deadlines, and the figure boxes on small pictures made here.
# Usage: lib_test.sh   (prints one line per failed case; exit status 1 when any fails)
set -uo pipefail

lib=$(cd "$(dirname "$0")/../../scripts/lib" && pwd)
source "$lib/packages.sh"
source "$lib/game_log.sh"
source "$lib/wait.sh"
source "$lib/pictures.sh"
source "$lib/cli.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # NAME EXPECTED ACTUAL
    [ "$2" = "$3" ] && return
    printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
}

# --- The installer. The stand-ins log their calls; dpkg-query knows the packages in $installed,
# id answers $uid.
mkdir "$work/bin"
stand_in() { # NAME BODY
    printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
stand_in dpkg-query \
    'for p in $installed; do [ "$p" = "$3" ] && { echo installed; exit; }; done; exit 1'
stand_in apt-get 'echo "apt-get $* (DEBIAN_FRONTEND=$DEBIAN_FRONTEND)" >>"$calls"
    [ "$1" != install ] || exit "$apt_status"'
stand_in sudo 'echo sudo >>"$calls"; exec "$@"'
stand_in id 'echo "$uid"'
export calls=$work/calls
install_case() { # INSTALLED UID APT_STATUS PACKAGE...: "status|what it printed|the calls made"
    local installed=$1 uid=$2 apt_status=$3 status=0
    shift 3
    : >"$calls"
    installed=$installed uid=$uid apt_status=$apt_status PATH="$work/bin:$PATH" \
        install_packages "$@" >"$work/printed" 2>&1 || status=$?
    echo "$status|$(tr '\n' ' ' <"$work/printed")|$(tr '\n' ' ' <"$calls")"
}
apt_calls() { # SUDO PACKAGE...: the two calls of an install, as the stand-ins log them
    local quiet="(DEBIAN_FRONTEND=noninteractive)"
    echo "$1apt-get update -qq $quiet" \
        "$1apt-get install -y -qq --no-install-recommends ${*:2} $quiet "
}
me=${0##*/}
check "everything present: silent, no apt-get" "0||" "$(install_case "a b" 0 0 a b)"
check "as root: only the missing ones, no sudo" "0|$me: installing b c |$(apt_calls "" b c)" \
    "$(install_case "a" 0 0 a b c)"
check "not root: through sudo, keeping apt quiet" "0|$me: installing b |$(apt_calls "sudo " b)" \
    "$(install_case "a" 1000 0 a b)"
check "apt-get fails: status 1 and a line that says so" \
    "1|$me: installing b $me: apt-get could not install b |$(apt_calls "" b)" \
    "$(install_case "" 0 100 b)"

# --- The start-up lines.
start=("Found Idle animation: frames 0-3" "Found Walk animation: frames 4-11"
    "Found Attack01 animation: frames 12-17" "Found Hurt animation: frames 18-20"
    "Found Death animation: frames 21-28" "Loaded Aseprite file: 100x100, 29 frames, 32 bpp")
startup_case() { # INDEX REPLACEMENT: the problem of the start with line INDEX replaced
    local lines=("${start[@]}")
    lines[$1]=$2
    startup_problem "${lines[@]}"
}
check "a start" "" "$(startup_problem "${start[@]}")"
check "five lines" "logged 5 lines, not the six of a start" "$(startup_problem "${start[@]:0:5}")"
check "seven lines" "logged 7 lines, not the six of a start" \
    "$(startup_problem "${start[@]}" "Game Over!")"
while IFS='|' read -r index line expected; do
    check "line $((index + 1)): $line" "$expected" "$(startup_case "$index" "$line")"
done <<'EOF_CASES'
0|Found Walk animation: frames 4-11|line 1 is "Found Walk animation: frames 4-11"
3|Warning: Hurt animation tag not found|line 4 is "Warning: Hurt animation tag not found"
4|Found Death animation: frames 21-|line 5 is "Found Death animation: frames 21-"
5|Loaded Aseprite file: 100x100, 29 frames|line 6 is "Loaded Aseprite file: 100x100, 29 frames"
5|: Loaded Aseprite file: 1x1, 2 frames, 32 bpp|line 6 is ": Loaded Aseprite file: 1x1, 2 frames, 32 bpp"
EOF_CASES
printf '2026/12/17 10:00:00 Found it\n2026/12/17 10:00:01 Game Over!\nundated\n' >"$work/log"
check "dates stripped" "Found it|Game Over!|undated" "$(strip_dates "$work/log" | paste -sd '|')"
check "undated lines" "1" "$(undated_lines "$work/log")"
has_lines_case() { has_lines "$work/log" "$1" "$2" && echo yes || echo no; }
check "lines counted: all of them, dates or none" "yes no" "$(has_lines_case '' 3) $(has_lines_case '' 4)"
check "lines counted by a pattern, dates stripped" "yes no" \
    "$(has_lines_case '^Game Over!' 1) $(has_lines_case '^2026' 1)"

# --- Counts in words.
check "counts" "1 game, 0 games, 2 presses" \
    "$(count 1 game), $(count 0 game), $(count 2 press presses)"

# --- Waits: a success ends the wait at once, a failure at the deadline and not before.
microseconds() { echo "${EPOCHREALTIME//[!0-9]/}"; }
started=$(microseconds)
wait_until 5 true
check "a wait that succeeds returns at once" "1" "$((($(microseconds) - started) < 500000))"
started=$(microseconds)
wait_until 1 false
status=$?
elapsed=$(($(microseconds) - started))
check "a wait that fails: status 1 after its second" "1 1" \
    "$status $((elapsed >= 1000000 && elapsed < 2000000))"
(exit 3) &
wait_for_exit $! 5
check "an ended process's status" "0 3" "$? $exit_status"
sleep 1 &
sleeper=$!
wait_for_exit "$sleeper" 0
check "a process still running" "1" "$?"
wait "$sleeper"  # not killed: killed before its exec, the child would run this shell's EXIT trap

# --- Pictures: a 40x30 background with a 6x4 figure at (20, 10).
convert -size 40x30 xc:'#336699' "$work/background.png"
convert "$work/background.png" -fill red -draw 'rectangle 20,10 25,13' "$work/figure.png"
check "the figure's pixels" "24" "$(differing "$work/figure.png" "$work/background.png")"
check "the pixels beside it" "0" "$(differing "$work/figure.png" "$work/background.png" 20x10+0+0)"
check "its box, in the pictures' coordinates" "6 4 20 10" \
    "$(figure_box "$work/figure.png" "$work/background.png" 30x20+5+5)"
check "a pixel's colour" "srgb(255,0,0) srgb(51,102,153)" \
    "$(colour "$work/figure.png" 20 10) $(colour "$work/figure.png" 19 10)"
check "no figure" "0" "$(figure_box "$work/figure.png" "$work/background.png" 10x10+0+0 | cut -d' ' -f1)"
check "pixels of a colour: named, in hex, within a rectangle, absent" "24 24 4 0" \
    "$(pixels_of "$work/figure.png" red) $(pixels_of "$work/figure.png" '#FF0000')\
 $(pixels_of "$work/figure.png" 'rgb(255,0,0)' 3x3+19+9) $(pixels_of "$work/figure.png" white)"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "ok: the scripts' library"
