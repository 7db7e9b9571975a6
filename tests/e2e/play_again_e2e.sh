#!/usr/bin/env bash
# The end of a game for a player who plays again (--play-again), in the real game under our own
# Xvfb:
# - the first screen holds the game still until Space starts it;
# - Space held: the soldier swings at every orc that comes, kills at least one and dies;
# - the game is still running three seconds after the game-over line, and its window shows the end
#   screen: "Game Over" and "New best!" over the last scene;
# - Space starts a new game in the same window: the health bar full again (the time from the key
#   to that frame is printed), no start-up line logged again;
# - the second game, left to the first orc, ends with no kill: its end shows no "New best!" and
#   the first game's best in the same place;
# - the first game's recording is kept as best.replay beside settings.ini and verifies with its
#   kills; the second game does not replace it; the end screen offers "R to watch the best game",
#   and R plays it in the window (eight times as fast, --speed 8) to the same game-over line;
# - Esc ends the process with status 0, and settings.ini holds the best.
# Screenshots are left in OUTPUT_DIR.
# Usage: play_again_e2e.sh GAME XPROBE ASSETS_DIR OUTPUT_DIR
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") assets=$(realpath "$3") out=$(realpath -m "$4")

source "$(dirname "$0")/game_run.sh"

require_tools Xvfb xdotool import convert compare
require_assets "$assets"

start_work
mkdir -p "$out"
start_display
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=$windowed_asan_options

mkdir -p "$work/run"
cp -r "$assets" "$work/run/assets"
(cd "$work/run" && exec "$game" --play-again --speed 8 >"$work/game.out" 2>"$work/game.err") &
game_pid=$!
window=$(find_game_window)
[ -n "$window" ] || fail "no game window appeared"
xdotool windowfocus --sync "$window"

# --- The first screen: the scene under its veil, the health bar full (its right end still veiled
# green three seconds on: the first orc, which strikes within two seconds of play, stands still),
# until Space starts the game.
"$probe" wait-pixel $((window_x + 620)) $((window_y + 970)) 005f00 90000 >/dev/null ||
    fail "the first screen never showed"
sleep 3
shot_first=$out/first-screen.png
import -window "$window" "$shot_first"
[ "$(convert "$shot_first" -crop 1x1+916+970 -format "%[hex:p{0,0}]" info:)" = 005F00 ] ||
    fail "the soldier took a blow on the first screen"
xdotool keydown space
"$probe" wait-pixel $((window_x + 620)) $((window_y + 970)) 00ff00 10000 >/dev/null ||
    fail "Space on the first screen started no game"
xdotool keyup space
echo "ok: the first screen waits, Space starts the game"

game_overs() { grep -c "Game Over! Player died after killing" "$work/game.err"; }
ended() { [ "$(game_overs)" -ge "$1" ]; }
shot() { import -window "$window" "$1"; }
# A picture of where the white text lies within the rectangle $2 of picture $1.
text_mask() {
    convert "$1" -crop "$2" +repage -fill black +opaque white "$3"
}

# --- The first game: the sword swung all along.
xdotool keydown space
wait_until 240 ended 1 || fail "the soldier did not die within four minutes"
xdotool keyup space
kills=$(sed -n 's/.*Player died after killing \([0-9]*\) orcs\./\1/p' "$work/game.err" | head -n 1)
[ "$kills" -ge 1 ] || fail "the soldier killed no orc; the test needs one"
sleep 3
process_ended "$game_pid" && fail "the game ended at game over despite --play-again"
shot "$out/end-new-best.png"

# The end screen: the title in large white letters, "New best!" in gold.
title_box=378x78+579+406 best_box=140x13+698+536 new_best_box=63x13+736+561
[ "$(pixels_of "$out/end-new-best.png" white "$title_box")" -gt 2000 ] ||
    fail "no \"Game Over\" title on the end screen"
[ "$(pixels_of "$out/end-new-best.png" "rgb(255,215,0)" "$new_best_box")" -gt 20 ] ||
    fail "no \"New best!\" after the first game"
grep -qx "best=$kills" "$work/user/data/quellbrook/settings.ini" ||
    fail "settings.ini does not hold best=$kills: $(cat "$work/user/data/quellbrook/settings.ini")"

best_replay=$work/user/data/quellbrook/best.replay
[ -s "$best_replay" ] || fail "the first game's recording was not kept as best.replay"
verdict=$(cd "$work/run" && timeout 120 "$game" --replay "$best_replay" --verify 2>/dev/null) ||
    fail "best.replay does not verify: $verdict"
[[ $verdict == *": $kills orcs killed, game over at tick "* ]] ||
    fail "best.replay gives another game: $verdict"
best_sum=$(md5sum <"$best_replay")
# "R to watch the best game" in the row below the controls' line.
[ "$(pixels_of "$out/end-new-best.png" white 200x16+668+624)" -gt 50 ] ||
    fail "no \"R to watch the best game\" on the end screen"

# --- Space plays again: the health bar full again, in the same window.
"$probe" wait-pixel $((window_x + 620)) $((window_y + 970)) 00ff00 30000 >"$work/again" &
probe_pid=$!
sleep 0.2
pressed=$(date +%s%N)
press space
wait "$probe_pid" || fail "Space on the end screen started no new game"
echo "Space on the end screen to the new game's first frame:" \
    "$((($(cat "$work/again") - pressed) / 1000000)) ms"
[ "$(xdotool search --name "^$game_title\$" | wc -l)" = 1 ] || fail "a second window opened"
[ "$(grep -c "Loaded Aseprite file" "$work/game.err")" = 1 ] || fail "start-up lines logged again"
shot "$out/second-game.png"

# --- The second game, left to the first orc: no kill, no new best, the first game's best shown.
wait_until 120 ended 2 || fail "the second game did not end"
grep -q "Player died after killing 0 orcs" "$work/game.err" || fail "the idle soldier killed an orc"
sleep 1
shot "$out/end-no-new-best.png"
[ "$(pixels_of "$out/end-no-new-best.png" "rgb(255,215,0)" "$new_best_box")" = 0 ] ||
    fail "\"New best!\" after a game without a kill"
text_mask "$out/end-new-best.png" "$best_box" "$work/best1.png"
text_mask "$out/end-no-new-best.png" "$best_box" "$work/best2.png"
[ "$(compare -metric AE "$work/best1.png" "$work/best2.png" null: 2>&1)" = 0 ] ||
    fail "the second end shows another best than the first game's"

[ "$(md5sum <"$best_replay")" = "$best_sum" ] || fail "a game with no kill replaced best.replay"

# --- R watches the best game: the same game-over line again, then the end screen.
press r
wait_until 60 ended 3 || fail "the best game watched at eight times the speed did not end in 60 s"
[ "$(strip_dates "$work/game.err" | grep "Game Over! " | tail -n 1)" = \
    "Game Over! Player died after killing $kills orcs." ] ||
    fail "the best game watched ended otherwise: $(grep "Game Over! " "$work/game.err" | tail -n 1)"
[ "$(md5sum <"$best_replay")" = "$best_sum" ] || fail "watching the best game replaced it"
sleep 1
echo "ok: best.replay kept, verified and watched again: $kills orcs killed"

# --- Esc quits with 0; the best stays kept.
press Escape
wait_for_exit "$game_pid" 10 || fail "the game still runs 10 s after Esc"
game_pid=""
[ "$exit_status" = 0 ] || fail "Esc: exit status $exit_status, not 0"
grep -qx "best=$kills" "$work/user/data/quellbrook/settings.ini" || fail "settings.ini lost the best"
cp "$work/game.err" "$out/game.err"
echo "ok: $kills orcs killed, the end screen, play again, the best kept, Esc exits 0"
