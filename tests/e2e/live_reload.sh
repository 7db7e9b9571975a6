#!/usr/bin/env bash
# Live reload of the art in the real game under its own Xvfb, started with --watch on a copy of the
# assets, while the soldier keeps swinging at the first orc. The orc file is removed first: one
# "Reload of Orc.aseprite failed" line, and the orcs to come keep the art that read well, so that
# no spawn fails. Then:
#   1. the soldier file is replaced (renamed over) by one with his colours reordered: a screenshot
#      shows the new colours and none of the old, and the start-up lines of the soldier come again;
#   2. half of another recoloured file is written in place (emptied, then written): its "Reload
#      ... failed" line (after the emptied file's, when the watch looked in between), and the art
#      on show stays;
#   3. the rest of the file is written: its colours appear;
#   4. the background is removed: one line, the picture stays and the game goes on.
# Closing the window then ends the game with status 0 and nothing else logged. Before that, a
# command line the game does not take gets the usage text and exit status 2.
# A second game, started afresh, sees each watched file replaced by what is no file to read (a
# named pipe, a folder, a link to /dev/zero, a sparse file over its loader's size cap): each time
# its one line, the game goes on, and the good file saved back is taken, which the same failure
# logged again after it shows (a good read is what makes the same failure news again).
# Both games are short: the orcs that keep coming wear the soldier down in about a minute.
# Screenshots go to OUTPUT_DIR.
# Usage: live_reload.sh GAME XPROBE RECOLOURED_SOLDIER ASSETS_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") recolour=$(realpath "$3") assets=$(realpath "$4")
out=$(realpath -m "$5")

source "$(dirname "$0")/game_run.sh"

require_tools Xvfb xdotool import convert compare
require_assets "$assets"

start_work
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

# --- The command line, no window needed.
status=0
env -u DISPLAY "$game" --wtach >"$work/usage.out" 2>"$work/usage.err" || status=$?
[ "$status" = 2 ] || fail "an unknown argument: exit status $status, not 2"
[ ! -s "$work/usage.out" ] && grep -qx 'quellbrook: unknown argument: --wtach' "$work/usage.err" &&
    grep -q '^usage: quellbrook \[--play-again\] \[--watch\] \[--overlay\] \[--record FILE\] \[--scores URL\] \[--version\]$' "$work/usage.err" ||
    fail "an unknown argument printed: $(cat "$work/usage.out" "$work/usage.err")"
status=0
env -u DISPLAY "$game" --help >"$work/usage.out" 2>"$work/usage.err" || status=$?
[ "$status" = 0 ] && [ ! -s "$work/usage.err" ] && grep -q '^usage: quellbrook' "$work/usage.out" ||
    fail "--help: exit status $status, printed $(cat "$work/usage.out" "$work/usage.err")"
echo "ok: an unknown argument gets the usage text and status 2; --help prints it"

# --- The art: the game's soldier with his red tunic made blue, and another with it made green.
"$recolour" "$work/blue.aseprite" gbr && "$recolour" "$work/green.aseprite" brg ||
    fail "recoloured_soldier could not write the soldiers"
red='#A8323F' blue='#323FA8' green='#3FA832'  # the tunic's middle tone in each

start_display

mkdir -p "$work/run"
cp -r "$assets" "$work/run/assets"
wait_for_first_frame "$probe" "$window_x" "$window_y" 90000 >/dev/null &
probe_pid=$!
sleep 0.2
# Leak checking off for the windowed run only (windowed_asan_options says why).
(cd "$work/run" && ASAN_OPTIONS=$windowed_asan_options exec "$game" --watch >"$work/game.out" \
    2>"$work/game.err") &
game_pid=$!
window=$(find_game_window)
[ -n "$window" ] || fail "no game window appeared"
wait "$probe_pid" || fail "the first frame never showed"
# The first orc comes from the right, where he faces: a held Space keeps him swinging, so that he
# lives through the test.
xdotool windowfocus --sync "$window" keydown space

# The log without its dates.
game_lines() { strip_dates "$work/game.err"; }
lines_logged() { game_lines | wc -l; }
# wait_for_lines COUNT SECONDS: whether the log reaches COUNT lines in time
wait_for_lines() { wait_until "$2" has_lines "$work/game.err" '' "$1"; }
shot() { # NAME: the window's part of the screen, in OUTPUT_DIR
    import -window root "$work/$1-root.png"
    window_part "$work/$1-root.png" "$out/$1.png"
}
in_shot() { pixels_of "$out/$1.png" "$2"; } # NAME COLOUR: pixels of exactly that colour
colours() { # NAME: the three tunic counts, for messages
    echo "red $(in_shot "$1" "$red"), blue $(in_shot "$1" "$blue"), green $(in_shot "$1" "$green")"
}
# shows_tunic NAME SHOWN GONE: a screenshot taken now shows the tunic colour SHOWN and none of GONE;
# waited for, since frames are drawn some ticks after a reload, later still on a busy machine.
shows_tunic() {
    shot "$1" && [ "$(in_shot "$1" "$2")" -gt 20 ] && [ "$(in_shot "$1" "$3")" = 0 ]
}

wait_for_lines 6 30 || fail "the six start-up lines were not logged"
shot first
[ "$(in_shot first "$red")" -gt 20 ] && [ "$(in_shot first "$blue")" = 0 ] &&
    [ "$(in_shot first "$green")" = 0 ] ||
    fail "the first screenshot does not show the red tunic alone ($(colours first))"
soldier_lines=$(game_lines | head -n 6)
echo "ok: the game runs with --watch ($(colours first))"

rm "$work/run/assets/Orc.aseprite"
wait_for_lines 7 10 || fail "no line within 10 s of removing the orc file"
line=$(game_lines | sed -n 7p)
[ "$line" = "Reload of Orc.aseprite failed: failed to read file: open assets/Orc.aseprite: No such file or directory; keeping the current art" ] ||
    fail "removing the orc file logged \"$line\""
echo "ok: the orc file removed: \"$line\""

# 1. Replaced by rename, as many editors save.
cp "$work/blue.aseprite" "$work/run/assets/Soldier.aseprite.saving"
mv "$work/run/assets/Soldier.aseprite.saving" "$work/run/assets/Soldier.aseprite"
wait_for_lines 13 10 || fail "no reload lines within 10 s of replacing the soldier"
wait_until 10 shows_tunic recoloured "$blue" "$red" ||
    fail "after the soldier was replaced the screenshot shows $(colours recoloured)"
[ "$(game_lines | sed -n 8,13p)" = "$soldier_lines" ] ||
    fail "the reload did not log the soldier's start-up lines again"
echo "ok: the replaced soldier shows at once ($(colours recoloured))"

# 2. Half of a file, written in place: its line, the blue soldier stays. The shell empties the
# file before head writes: a look in between sees an empty file, another failure with its own
# line before the half file's.
size=$(stat -c %s "$work/green.aseprite")
half=$((size / 2))
head -c "$half" "$work/green.aseprite" >"$work/run/assets/Soldier.aseprite"
wait_for_lines 14 10 || fail "no line within 10 s of writing half of the soldier"
sleep 1.5  # past the second read of the change
shot half
mapfile -t failures < <(game_lines | sed -n '14,$p')
emptied="Reload of Soldier.aseprite failed: an empty file; keeping the current art"
[ "${#failures[@]}" = 1 ] || { [ "${#failures[@]}" = 2 ] && [ "${failures[0]}" = "$emptied" ]; } ||
    fail "half a soldier file logged ${#failures[@]} lines: $(printf '"%s" ' "${failures[@]}")"
line=${failures[${#failures[@]} - 1]}
[[ "$line" =~ ^Reload\ of\ Soldier\.aseprite\ failed:\ failed\ to\ read\ frame\ .+\;\ keeping\ the\ current\ art$ ]] ||
    fail "half a soldier file logged \"$line\""
[ "$(in_shot half "$blue")" -gt 20 ] && [ "$(in_shot half "$green")" = 0 ] ||
    fail "with half a file written the screenshot shows $(colours half)"
half_lines=$(lines_logged)
echo "ok: half a file: \"$line\"; the art stays ($(colours half))"

# 3. The rest of it: the green soldier appears.
tail -c +$((half + 1)) "$work/green.aseprite" >>"$work/run/assets/Soldier.aseprite"
cmp -s "$work/green.aseprite" "$work/run/assets/Soldier.aseprite" || fail "the file was not finished"
wait_for_lines $((half_lines + 6)) 10 || fail "no reload lines within 10 s of finishing the file"
wait_until 10 shows_tunic finished "$green" "$blue" ||
    fail "after the file was finished the screenshot shows $(colours finished)"
echo "ok: the finished file shows ($(colours finished))"

# 4. The background removed: one line, the picture stays, the game goes on.
rm "$work/run/assets/background.png"
all_lines=$((half_lines + 7))
wait_for_lines "$all_lines" 10 || fail "no line within 10 s of removing the background"
sleep 1.5
shot nobackground
line=$(game_lines | sed -n "${all_lines}p")
[ "$line" = "Reload of background.png failed: open assets/background.png: No such file or directory; keeping the current art" ] ||
    fail "removing the background logged \"$line\""
[ "$(lines_logged)" = "$all_lines" ] || fail "removing the background logged more than one line"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the background was removed"
# A band of sky below the kill counter and above every character's frame.
[ "$(differing "$assets/background.png" "$out/nobackground.png" 1400x150+100+60)" = 0 ] ||
    fail "the background is no longer drawn after its file was removed"
echo "ok: the background removed: \"$line\"; the game goes on with it ($(colours nobackground))"

xdotool keyup space
close_game "$window"
cp "$work/game.err" "$out/game.err"
[ "$game_status" = 0 ] || fail "closing the window: exit status $game_status, not 0"
[ "$(lines_logged)" = "$all_lines" ] || fail "more was logged after the background was removed"
[ "$(undated_lines "$work/game.err")" = 0 ] ||
    fail "a line lacks the date prefix, or something other than log lines was written"
echo "ok: closing the window exits 0 with nothing more logged"

# --- What is no file to read, in place of each watched file, in a second game.
mkdir -p "$work/run2"
cp -r "$assets" "$work/run2/assets"
(cd "$work/run2" && ASAN_OPTIONS=$windowed_asan_options exec "$game" --watch >"$work/game.out" \
    2>"$work/game.err") &
game_pid=$!
window=$(find_game_window --pid "$game_pid")
[ -n "$window" ] || fail "the second game opened no window"
xdotool windowfocus --sync "$window" keydown space
wait_for_lines 6 30 || fail "the second game did not log its six start-up lines"

watched=(Soldier.aseprite Orc.aseprite background.png)
# Every change lands at once, by a rename over the file: the watch never sees the file missing in
# between. A link to a folder stands in for a folder, which no rename can put over a file.
mkdir "$work/folder"
spoil() { # FILE CASE: puts what CASE names in the file's place
    local next="$work/run2/assets/$1.next"
    case $2 in
    pipe) mkfifo "$next" ;;
    folder) ln -s "$work/folder" "$next" ;;
    zero-link) ln -s /dev/zero "$next" ;;
    over-cap) truncate -s $(((256 << 20) + 1)) "$next" ;;
    esac
    mv -Tf "$next" "$work/run2/assets/$1"
}
save_back() { # FILE: the good file, as the game started with it
    cp "$assets/$1" "$work/run2/assets/$1.next"
    mv -Tf "$work/run2/assets/$1.next" "$work/run2/assets/$1"
}
expected_failure() { # FILE CASE: the line the watch logs
    local reason read
    case $2 in
    pipe | zero-link) reason="not a regular file" ;;
    folder) reason="Is a directory" ;;
    over-cap)
        local kind="a sprite file"
        [ "$1" = background.png ] && kind="a picture file"
        reason="$(((256 << 20) + 1)) bytes is more than the $((256 << 20)) $kind may have"
        ;;
    esac
    read="read assets/$1: $reason"
    [[ $1 = *.aseprite ]] && read="failed to read file: $read"
    echo "Reload of $1 failed: $read; keeping the current art"
}
logged=6
for case in pipe folder zero-link over-cap; do
    # Twice, with the good file saved back in between and read (the watch looks four times a
    # second): the second time is logged only if that good read came between.
    for turn in 1 2; do
        for file in "${watched[@]}"; do
            spoil "$file" "$case"
        done
        logged=$((logged + ${#watched[@]}))
        wait_for_lines "$logged" 10 || fail "$case, turn $turn: not one line for each file within 10 s"
        sleep 0.6  # past a second read of the change: nothing more may come
        kill -0 "$game_pid" 2>/dev/null || fail "$case: the game ended"
        [ "$(lines_logged)" = "$logged" ] || fail "$case, turn $turn: more than one line for a file"
        for file in "${watched[@]}"; do
            expected=$(expected_failure "$file" "$case")
            game_lines | tail -n "${#watched[@]}" | grep -qxF "$expected" ||
                fail "$case, turn $turn: \"$expected\" was not logged"
            save_back "$file"
        done
        sleep 1
    done
    echo "ok: $case: \"$(game_lines | tail -n 3 | head -n 1)\" and its like for the other two files, twice; the game goes on"
done
xdotool keyup space
close_game "$window"
cp "$work/game.err" "$out/game-not-a-file.err"
[ "$game_status" = 0 ] || fail "the second game: closing the window: exit status $game_status, not 0"
[ "$(lines_logged)" = "$logged" ] || fail "the second game logged more than its failures"
[ "$(undated_lines "$work/game.err")" = 0 ] ||
    fail "the second game wrote something other than log lines"
echo "ok: the second game closed with status 0 and nothing more logged"
echo "screenshots: $out/{first,recoloured,half,finished,nobackground}.png"
