#!/usr/bin/env bash
# What the game remembers, in the real game under our own Xvfb:
# - sound off: with SDL's disk driver the output is sound before M and silence after it, "Sound
#   off" shows at the top right; a new start with the same settings is silent from the start;
# - a table of damaged settings files (binary bytes, a folder, a FIFO, a huge file, an unknown key,
#   a number out of range) and a home with no room for them: each start, under a timeout, opens
#   the window with one line naming the file, and closes with 0;
# - a write cut short by a file size limit (ulimit -f 0) keeps the old best whole.
# The log line of each case is printed; screenshots are left in OUTPUT_DIR.
# Usage: settings_e2e.sh GAME XPROBE ASSETS_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") assets=$(realpath "$3") out=$(realpath -m "$4")

source "$(dirname "$0")/game_run.sh"

require_tools Xvfb xdotool import convert timeout
require_assets "$assets"

start_work
mkdir -p "$out"
start_display
export ASAN_OPTIONS=$windowed_asan_options
mkdir -p "$work/run"
cp -r "$assets" "$work/run/assets"
settings=$XDG_DATA_HOME/quellbrook/settings.ini

# start_game LOG [ARGS...]: the game started in the background, its log in LOG, its window found.
start_game() {
    local log=$1
    shift
    (cd "$work/run" && exec "$game" "$@" >/dev/null 2>"$log") &
    game_pid=$!
    window=$(find_game_window)
    [ -n "$window" ] || fail "no game window appeared (log: $(cat "$log"))"
}
# Bytes of FILE from OFFSET on that are not zero.
sounding_bytes() { tail -c +$(($2 + 1)) "$1" | tr -d '\0' | wc -c; }

# --- Sound off with M.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/sound.raw
start_game "$work/mute.err"
xdotool windowfocus --sync "$window"
sleep 3
[ "$(sounding_bytes "$work/sound.raw" 0)" -gt 0 ] || fail "no sound before M"
press m
sleep 0.3
import -window "$window" "$out/sound-off.png"
muted_at=$(stat -c %s "$work/sound.raw")
sleep 3
[ "$(stat -c %s "$work/sound.raw")" -gt $((muted_at + 44100)) ] || fail "the output stopped after M"
[ "$(sounding_bytes "$work/sound.raw" "$muted_at")" = 0 ] || fail "sound after M"
close_game "$window"
[ "$game_status" = 0 ] || fail "closing the muted game: exit status $game_status"
grep -qx "muted=1" "$settings" || fail "settings.ini does not keep the sound off: $(cat "$settings")"
convert "$out/sound-off.png" -crop 120x20+1416+17 +repage -fill black +opaque white \
    -format "%[fx:round(mean*w*h)]" info: >"$work/note"
[ "$(cat "$work/note")" -gt 30 ] || fail "no \"Sound off\" note at the top right"

rm -f "$work/sound.raw"
start_game "$work/muted-start.err"
sleep 3
import -window "$window" "$out/muted-start.png"
close_game "$window"
[ -s "$work/sound.raw" ] || fail "no output written on the muted start"
[ "$(sounding_bytes "$work/sound.raw" 0)" = 0 ] || fail "a muted start is not silent from the start"
convert "$out/muted-start.png" -crop 120x20+1416+17 +repage -fill black +opaque white \
    -format "%[fx:round(mean*w*h)]" info: >"$work/note"
[ "$(cat "$work/note")" -gt 30 ] || fail "no \"Sound off\" mark at the top right of a muted start"
echo "ok: M silences the output, and a new start stays silent and says so"
export SDL_AUDIODRIVER=dummy

# --- Damaged settings files: one line each, the game starts and closes with 0.
cases=(binary folder fifo huge unknown-key out-of-range no-home)
make_case() {
    rm -rf "$settings"
    case $1 in
        binary) printf '\x7fELF\x00\x01\x02\xff' >"$settings" ;;
        folder) mkdir "$settings" ;;
        fifo) mkfifo "$settings" ;;
        huge) truncate -s 4G "$settings" ;;
        unknown-key) printf 'best=2\nvolume=11\n' >"$settings" ;;
        out-of-range) printf 'best=77777777777\n' >"$settings" ;;
    esac
}
for name in "${cases[@]}"; do
    make_case "$name"
    if [ "$name" = no-home ]; then
        touch "$work/file"
        run_env=(env XDG_DATA_HOME="$work/file/data" HOME="$work/file/home")
    else
        run_env=(env)
    fi
    (cd "$work/run" && exec timeout 60 "${run_env[@]}" "$game" >/dev/null 2>"$work/$name.err") &
    game_pid=$!
    window=$(find_game_window)
    [ -n "$window" ] || fail "$name: no window (log: $(cat "$work/$name.err"))"
    "$probe" close "$window" || fail "$name: could not close the window"
    wait_for_exit "$game_pid" 10 || fail "$name: the game still runs 10 s after its window closed"
    game_status=$exit_status game_pid=""
    [ "$game_status" = 0 ] || fail "$name: exit status $game_status"
    line=$(grep -c "Settings: " "$work/$name.err")
    [ "$line" = 1 ] || fail "$name: $line settings lines: $(cat "$work/$name.err")"
    echo "$name: $(grep "Settings: " "$work/$name.err" | strip_dates)"
done
rm -rf "$settings"

# --- A write cut short: the old best stays whole, the game goes on and says why.
printf 'best=41\nmuted=0\nfullscreen=0\n' >"$settings"
# The log goes through a pipe, which the limit does not cut.
mkfifo "$work/cut.pipe"
cat "$work/cut.pipe" >"$work/cut.err" &
(cd "$work/run" && ulimit -f 0 && exec "$game" >/dev/null 2>"$work/cut.pipe") &
game_pid=$!
window=$(find_game_window)
[ -n "$window" ] || fail "cut short: no window"
xdotool windowfocus --sync "$window"
press m
wait_until 10 grep -q "Settings: cannot save" "$work/cut.err" || fail "no line for the failed save"
process_ended "$game_pid" && fail "the failed save ended the game"
close_game "$window"
[ "$game_status" = 0 ] || fail "cut short: exit status $game_status"
[ "$(cat "$settings")" = "$(printf 'best=41\nmuted=0\nfullscreen=0')" ] ||
    fail "the cut write changed the file: $(cat "$settings")"
[ -z "$(find "$(dirname "$settings")" -name 'settings.ini.*')" ] || fail "a temporary file was left"
echo "cut short: $(grep "Settings: " "$work/cut.err" | strip_dates)"
echo "ok: every damaged file starts the game, and a cut write keeps the best"
