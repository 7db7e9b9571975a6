#!/usr/bin/env bash
# The asset fault table: the real game started on a copy of its assets in which one file is
# missing, empty, cut short at several points, replaced by random bytes of its size or by another
# valid format under its name, or by what is no file to read at all: a named pipe, a folder, a
# link to /dev/zero, a sparse file one byte over its loader's size cap. Every such start must end
# with exactly the line the damaged file calls for (after the five animation lines when only the
# orc file is bad), exit status 1 and nothing else on standard error: no crash, no sanitizer
# report, and no hang (each start has a deadline; running past it fails the row). These failures
# all come before the window opens, so they run with no display at all.
# Then two running games under their own Xvfb: the orc file removed while the idle soldier waits
# (every spawn logs its failure, and the orcs he has kill him: the game-over line and exit 0), and
# the orc file damaged while he swings at the first orc (two failed spawns, then closing the window
# ends the game with status 0 and nothing more logged).
# Prints the table's rows.
# Usage: asset_faults.sh GAME XPROBE ASSETS_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") assets=$(realpath "$3")

# Its own clean-up and failures, which are counted: only what stops every check (a missing tool)
# fails at once.
source "$(dirname "$0")/game_run.sh"
require_tools Xvfb xdotool convert openssl
require_assets "$assets"
files=("${game_assets[@]}")

work=$(mktemp -d)
xvfb_pid=""
running_pids=()
cleanup() {
    for pid in "${running_pids[@]}" $xvfb_pid; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
failures=0
note_failure() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

export SDL_AUDIODRIVER=dummy

# The same bytes on every run, so that a failing row can be run again.
pseudo_random() { # SIZE SEED
    openssl enc -aes-128-ctr -pass "pass:$2" -nosalt -pbkdf2 </dev/zero 2>/dev/null | head -c "$1"
}

# A JPEG and an MP3 under a picture's name, a PNG under a sound's or a sprite's name.
convert "$assets/background.png" "$work/picture.jpg" || fail "convert cannot write a JPEG"
other_formats() { # FILE: the valid files of another format to put in its place
    case $1 in
    *.mp3) echo "$assets/background.png" ;;
    background.png) echo "$work/picture.jpg $assets/attack.mp3" ;;
    *.aseprite) echo "$assets/background.png" ;;
    esac
}

# The most each loader reads: a sound file, a picture, a sprite.
size_cap() { # FILE
    case $1 in
    *.mp3) echo $((32 << 20)) ;;
    *) echo $((256 << 20)) ;;
    esac
}
kind_of_file() { # FILE: as the line that refuses a file over the cap calls it
    case $1 in
    *.mp3) echo "a sound file" ;;
    *.png) echo "a picture file" ;;
    *) echo "a sprite file" ;;
    esac
}
not_a_file_cases=(pipe folder zero-link over-cap)

# A fresh assets folder in DIR: links to the real files, except FILE, which CASE damages.
prepare() { # DIR FILE CASE
    local dir=$1 file=$2 case=$3 target="$1/assets/$2"
    mkdir -p "$dir/assets"
    for other in "${files[@]}"; do
        [ "$other" = "$file" ] || ln -s "$assets/$other" "$dir/assets/$other"
    done
    local size
    size=$(stat -c %s "$assets/$file")
    case $case in
    missing) ;;
    empty) : >"$target" ;;
    cut-*) head -c "${case#cut-}" "$assets/$file" >"$target" ;;
    random) pseudo_random "$size" "$file" >"$target" ;;
    as-*) cp "${case#as-}" "$target" ;;
    pipe) mkfifo "$target" ;;
    folder) mkdir "$target" ;;
    zero-link) ln -s /dev/zero "$target" ;;
    over-cap) truncate -s $(($(size_cap "$2") + 1)) "$target" ;;
    esac
}

# What the failure must log: the prefix of its one line, up to the error's own text.
expected_prefix() { # FILE CASE
    case $1 in
    *.mp3)
        case $2 in
        missing | pipe | folder | zero-link | over-cap) echo "Failed to load $1: " ;;
        *) echo "Failed to decode $1: " ;;
        esac
        ;;
    background.png) echo "Failed to load background.png: " ;;
    Soldier.aseprite) echo "Failed to load Soldier.aseprite: " ;;
    Orc.aseprite) echo "Failed to create orc: " ;;
    esac
}

# The whole line a start logs for what is no file to read, or nothing for the other cases.
expected_line() { # FILE CASE
    local path="assets/$1" reason
    case $2 in
    pipe | zero-link) reason="not a regular file" ;;
    folder) reason="Is a directory" ;;
    over-cap) reason="$(($(size_cap "$1") + 1)) bytes is more than the $(size_cap "$1") $(kind_of_file "$1") may have" ;;
    *) return ;;
    esac
    local read="read $path: $reason"
    case $1 in
    *.aseprite) read="failed to read file: $read" ;;
    esac
    echo "$(expected_prefix "$1" "$2")$read"
}

# Runs one start with no display and checks its end; writes the table row to ROW.
run_case() { # FILE CASE ROW
    local file=$1 case=$2 row=$3 dir
    dir="$work/$file.${case//\//_}"
    prepare "$dir" "$file" "$case"
    local status=0
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$game" >"$dir/out" 2>"$dir/err") ||
        status=$?
    local prefix lines=() problem="" line
    prefix=$(expected_prefix "$file" "$case")
    line=$(expected_line "$file" "$case")
    mapfile -t lines < <(strip_dates "$dir/err")
    local count=${#lines[@]} before=0
    [ "$file" = Orc.aseprite ] && before=5
    if [ "$status" = 124 ]; then
        problem="still starting after 60 s: it hangs"
    elif [ "$status" != 1 ]; then
        problem="exit status $status, not 1"
    elif [ "$(undated_lines "$dir/err")" != 0 ] || [ -s "$dir/out" ]; then
        problem="output other than dated log lines"
    elif [ "$count" != $((before + 1)) ]; then
        problem="$count lines logged, not $((before + 1))"
    elif [[ "${lines[$before]}" != "$prefix"?* ]]; then
        problem="the last line does not start with \"$prefix\""
    elif [ -n "$line" ] && [ "${lines[$before]}" != "$line" ]; then
        problem="the last line is not \"$line\""
    else
        local i
        for ((i = 0; i < before; i++)); do
            is_startup_line $((i + 1)) "${lines[$i]}" ||
                problem="line $((i + 1)) is \"${lines[$i]}\""
        done
    fi
    local shown=${case#as-}
    [ "$shown" != "$case" ] && shown="as ${shown##*/}"
    printf '%-17s %-22s %s  %s\n' "$file" "$shown" "$status" "${lines[$count - 1]:-(nothing logged)}" >"$row"
    if [ -n "$problem" ]; then
        {
            echo "FAIL: $file $shown: $problem"
            sed 's/^/    /' "$dir/err" | head -40
        } >>"$row"
    fi
}

# --- Running games, started first so that they play while the table runs.
# The table's starts leave DISPLAY out themselves.
start_xvfb "$work" || fail "$xvfb_error"
export DISPLAY=$xvfb_display

# Leak checking off for the windowed runs only (windowed_asan_options says why).
start_running() { # NAME: starts the game with a full set of assets in $work/NAME
    local dir="$work/$1"
    mkdir -p "$dir/assets"
    cp "$assets"/* "$dir/assets/"
    (cd "$dir" && ASAN_OPTIONS=$windowed_asan_options exec "$game" >"$dir/out" 2>"$dir/err") &
    running_pids+=($!)
}
window_of() { # PID: the game window of that process, once it shows
    find_game_window --all --onlyvisible --pid "$1"
}
start_running removed
removed_pid=${running_pids[0]}
removed_window=$(window_of "$removed_pid")
[ -n "$removed_window" ] || note_failure "the game with the orc file to remove opened no window"
rm "$work/removed/assets/Orc.aseprite"

start_running damaged
damaged_pid=${running_pids[1]}
damaged_window=$(window_of "$damaged_pid")
[ -n "$damaged_window" ] || note_failure "the game with the orc file to damage opened no window"
head -c 3000 "$assets/Orc.aseprite" >"$work/damaged/assets/Orc.aseprite"
# The first orc comes from the right, where the soldier faces: a held Space keeps him swinging.
xdotool windowfocus --sync "$damaged_window" keydown space
# The focus moving to the second game pauses the first, had it the focus, as for a player who
# switches windows; a click on its scene, held for a few frames, plays on (and does nothing else).
# With no window manager the second window lies over the first: the first comes up for the click,
# and goes back under it.
xdotool windowraise "$removed_window" mousemove --window "$removed_window" 768 300 mousedown 1
sleep 2
xdotool mouseup 1 windowraise "$damaged_window"

# --- The table.
cases=()
for file in "${files[@]}"; do
    size=$(stat -c %s "$assets/$file")
    cases+=("$file missing" "$file empty" "$file random")
    for cut in 1 $((size / 3)) $((size * 2 / 3)) $((size - 1)); do
        cases+=("$file cut-$cut")
    done
    for other in $(other_formats "$file"); do
        cases+=("$file as-$other")
    done
    for case in "${not_a_file_cases[@]}"; do
        cases+=("$file $case")
    done
done
mkdir -p "$work/rows"
index=0
for entry in "${cases[@]}"; do
    read -r file case <<<"$entry"
    while [ "$(jobs -rp | wc -l)" -ge $((${#running_pids[@]} + 3)) ]; do  # the games, Xvfb and two starts
        wait -n
    done
    run_case "$file" "$case" "$work/rows/$(printf %03d $index)" &
    index=$((index + 1))
done
for pid in $(jobs -rp); do
    case " ${running_pids[*]} $xvfb_pid " in
    *" $pid "*) ;;
    *) wait "$pid" ;;
    esac
done
printf '%-17s %-22s %s  %s\n' file case exit "last line logged"
cat "$work"/rows/*
failures=$((failures + $(cat "$work"/rows/* | grep -c '^FAIL: ')))

# --- The running games.
failed_spawn='^Failed to create new orc: '

# Damaged while he fights: two timed spawns (about 9 and 18 s of play) fail and the game goes on.
if wait_until 90 has_lines "$work/damaged/err" "$failed_spawn" 2; then
    xdotool keyup space
    ! process_ended "$damaged_pid" || note_failure "the game with the damaged orc file ended by itself"
    "$probe" close "$damaged_window" || note_failure "could not send WM_DELETE_WINDOW"
else
    note_failure "the damaged orc file did not give two failed spawns in 90 s"
fi
# Removed while he stands idle: the first orc wears him down; he dies, and the game ends by itself.
wait_until 120 has_lines "$work/removed/err" '^Game Over! ' 1 ||
    note_failure "the soldier of the removed-orc-file game did not die in 120 s"
for pid in "$damaged_pid" "$removed_pid"; do
    # One still running has failed above already; its status shows how it ended.
    wait_until 10 process_ended "$pid" || kill "$pid"
done
status=0
wait "$damaged_pid" || status=$?
echo "orc file damaged while running: exit $status, after closing the window"
strip_dates "$work/damaged/err" | sed 's/^/    /'
[ "$status" = 0 ] || note_failure "damaged orc file, window closed: exit status $status, not 0"
mapfile -t lines < <(strip_dates "$work/damaged/err")
[ "${#lines[@]}" -ge 8 ] && [ "$(printf '%s\n' "${lines[@]:6}" | grep -cvE "$failed_spawn")" = 0 ] ||
    note_failure "damaged orc file: the log is not the six start lines and failed spawns only"
status=0
wait "$removed_pid" || status=$?
echo "orc file removed while running: exit $status, by the soldier's death"
strip_dates "$work/removed/err" | sed 's/^/    /'
[ "$status" = 0 ] || note_failure "removed orc file, game over: exit status $status, not 0"
mapfile -t lines < <(strip_dates "$work/removed/err")
count=${#lines[@]}
[ "$count" -ge 8 ] &&
    [ "$(printf '%s\n' "${lines[@]:6:count-7}" | grep -cvxF \
        "Failed to create new orc: failed to read file: open assets/Orc.aseprite: No such file or directory")" = 0 ] &&
    [[ "${lines[count - 1]}" =~ ^Game\ Over!\ Player\ died\ after\ killing\ [0-9]+\ orcs\.$ ]] ||
    note_failure "removed orc file: the log is not the six start lines, failed spawns and the game-over line"
[ "$(undated_lines "$work/removed/err" "$work/damaged/err")" = 0 ] ||
    note_failure "a running game wrote something other than dated log lines"
running_pids=()

if [ "$failures" != 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "ok: ${#cases[@]} damaged starts and two running games end as they should"
