#!/usr/bin/env bash
# The scoreboard in the real game under our own Xvfb, against a real quellbrook-scores and a
# hostile one, all on loopback:
# - the scoreboard away: an idle game to game over, initials typed; the end screen says why it was
#   not sent and the game is kept in the outbox beside settings.ini;
# - the scoreboard back on the same port: the next run sends the kept game, once; the run's own
#   idle game gets the initials typed ("ZOE"), and the entry is in GET /api/top; the end screen
#   shows the table with it marked (screenshots of the entry and of the table are left in
#   OUTPUT_DIR); W downloads the top game and watches it under the "Replay" mark, Esc comes back;
# - a cheat: a replay changed on its way is refused, and the reason is on the end screen;
# - a hostile scoreboard: garbage, an endless body, a slow drip, a 500, JSON of the wrong shape,
#   a huge table, odd bytes in initials, JSON nested deep: the game goes on through each, with its
#   line, and no frame waits (the frame times during the sends are printed);
# - no scoreboard set: not one connection, to the proxy that every request would go through.
# Usage: scoreboard_e2e.sh GAME XPROBE SCORES HOSTILE_SERVER ASSETS_DIR OUTPUT_DIR [PART...]
# (the parts, by default all: away_and_back cheat hostile none)
set -uo pipefail

game=$(realpath "$1") probe=$(realpath "$2") scores=$(realpath "$3") hostile=$(realpath "$4")
assets=$(realpath "$5") out=$(realpath -m "$6")
shift 6
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(away_and_back cheat hostile none)

source "$(dirname "$0")/../e2e/game_run.sh"

require_tools Xvfb xdotool import convert curl python3
require_assets "$assets"

start_work
mkdir -p "$out"
start_display
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=$windowed_asan_options
mkdir -p "$work/run"
cp -r "$assets" "$work/run/assets"
user=$work/user/data/quellbrook
outbox=$user/outbox
helpers=()
# The scoreboard and the hostile server end with the test.
trap 'for p in "${helpers[@]}"; do kill "$p" 2>/dev/null; done; stop_run' EXIT

# free_port: a loopback port that nothing listens on now.
free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}
# start_scores PORT: the real scoreboard on that port, its data in $work/scores; waits until it
# serves.
start_scores() {
    mkdir -p "$work/scores"
    "$scores" --data "$work/scores" --listen "127.0.0.1:$1" >>"$work/scores.log" 2>&1 &
    scores_pid=$!
    helpers+=("$scores_pid")
    wait_until 30 curl -sf "http://127.0.0.1:$1/health" >/dev/null ||
        fail "quellbrook-scores did not serve: $(cat "$work/scores.log")"
}
# start_hostile [UPSTREAM]: the hostile server, answering as $work/mode says; its port in
# $hostile_port.
start_hostile() {
    rm -f "$work/hostile.port"
    "$hostile" "$work/hostile.port" "$work/mode" "$@" 2>>"$work/hostile.log" &
    helpers+=("$!")
    wait_until 20 test -s "$work/hostile.port" || fail "the hostile server did not start"
    hostile_port=$(cat "$work/hostile.port")
}
# run_game ARGS...: the game for a player (--play-again) with ARGS, its window focused; its log
# in $work/game.err, which each run starts afresh.
run_game() {
    (cd "$work/run" && exec "$game" --play-again "$@" >"$work/game.out" 2>"$work/game.err") &
    game_pid=$!
    window=$(find_game_window)
    [ -n "$window" ] || fail "no game window appeared"
    xdotool windowfocus --sync "$window"
    "$probe" wait-pixel $((window_x + 620)) $((window_y + 970)) 005f00 90000 >/dev/null ||
        fail "the first screen never showed"
    sleep 1  # its half-second hold-off
}
press() {
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
    sleep 0.2
}
game_overs() { strip_dates "$work/game.err" | grep -c "^Game Over! Player died after killing"; }
ended() { [ "$(game_overs)" -ge "$1" ]; }
logged() { strip_dates "$work/game.err" | grep -qE -- "$1"; }
# play_idle N [KEY]: starts the next game (Space), presses KEY once in it if given (two games of
# the very same input are one game to the scoreboard), and waits for the N-th game over of the
# run, and for the end screen's half-second hold-off.
play_idle() {
    press space
    [ -z "${2:-}" ] || press "$2"
    wait_until 240 ended "$1" || fail "game $1 did not end within four minutes"
    sleep 1.5
}
shot() { import -window "$window" "$out/$1.png"; }
# Pixels of exactly colour $3 within the rectangle $2 (WxH+X+Y) of picture $1.
count_colour() {
    convert "$1" -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
        -format "%[fx:round(mean*w*h)]" info:
}
quit_game() {
    press Escape
    wait_for_exit "$game_pid" 20 || fail "Esc on the end screen did not end the game"
    game_pid=""
}
kept_games() { find "$outbox" -name '*.replay' 2>/dev/null | wc -l; }
top() { curl -sf "http://127.0.0.1:$port/api/top"; }

away_and_back() {
    port=$(free_port)
    # --- Away: nothing listens on the port.
    run_game --scores "http://127.0.0.1:$port"
    play_idle 1
    shot entering-initials
    xdotool type --delay 150 abc
    press Return
    wait_until 15 logged "^Scoreboard: Not sent: cannot reach the scoreboard" ||
        fail "no line says the scoreboard could not be reached"
    sleep 0.5
    shot not-sent
    [ "$(kept_games)" = 1 ] || fail "the game that could not be sent is not kept: $(ls -R "$user")"
    grep -qx "initials=ABC" "$user/settings.ini" || fail "settings.ini lacks initials=ABC"
    grep -qx "scores=http://127.0.0.1:$port" "$user/settings.ini" &&
        fail "--scores was written into settings.ini"
    quit_game
    echo "ok: the scoreboard away, the game kept in the outbox with its initials"

    # --- Back: the scoreboard from settings.ini this time.
    start_scores "$port"
    echo "scores=http://127.0.0.1:$port" >>"$user/settings.ini"
    run_game
    play_idle 1 d
    # The last initials come back; typed letters replace them.
    xdotool type --delay 150 zoe
    sleep 0.5
    shot initials-typed
    press Return
    wait_until 15 logged "^Scoreboard: the game is on the table at rank" ||
        fail "the game did not reach the table"
    wait_until "$((60 + 15))" logged "^Scoreboard: a kept game went to the table" ||
        fail "the kept game was not sent with the next run"
    sleep 1
    shot table
    local table
    table=$(top)
    [[ $table == *'"initials":"ZOE"'* ]] || fail "ZOE is not in GET /api/top: $table"
    [[ $table == *'"initials":"ABC"'* ]] || fail "the kept game is not in GET /api/top: $table"
    [ "$(kept_games)" = 0 ] || fail "the kept game is still in the outbox after it was taken"
    [ "$(strip_dates "$work/game.err" | grep -c "a kept game went to the table")" = 1 ] ||
        fail "the kept game was sent more than once"
    # The table in the end screen's rows below its own: the rows of white text, one marked gold.
    [ "$(count_colour "$out/table.png" 400x200+568+690 white)" -gt 200 ] ||
        fail "no table on the end screen"
    [ "$(count_colour "$out/table.png" 400x200+568+690 "rgb(255,215,0)")" -gt 20 ] ||
        fail "the player's entry is not marked on the table"
    echo "ok: the kept game sent once with the next run, ZOE on the table"

    # --- W watches the top game under the Replay mark; Esc comes back to the table.
    press w
    sleep 2
    shot watching-top
    [ "$(count_colour "$out/watching-top.png" 400x200+568+690 white)" -lt 50 ] ||
        fail "W did not start watching the top game"
    press Escape
    wait_until 10 logged "^Replay stopped by the player" || fail "Esc did not stop the watching"
    sleep 1
    quit_game
    echo "ok: W watches the top game"
}

cheat() {
    [ -n "${scores_pid:-}" ] || { port=$(free_port); start_scores "$port"; }
    echo edit >"$work/mode"
    start_hostile "http://127.0.0.1:$port"
    run_game --scores "http://127.0.0.1:$hostile_port"
    play_idle 1 a
    press Return
    wait_until 15 logged "^Scoreboard: Refused: the replay" ||
        fail "the changed replay was not refused with its reason"
    sleep 0.5
    shot cheat-refused
    [ "$(count_colour "$out/cheat-refused.png" 1000x300+268+660 "rgb(255,160,120)")" -gt 100 ] ||
        fail "the reason is not on the end screen"
    [ "$(kept_games)" = 0 ] || fail "a refused game stays kept"
    quit_game
    echo "ok: a cheat refused: $(strip_dates "$work/game.err" | grep '^Scoreboard: Refused')"
}

# The lines that end a game's sending, one a game.
sends_ended() {
    strip_dates "$work/game.err" |
        grep -cE "^Scoreboard: (Not sent|Refused|the game is on the table|Sent, but)"
}
hostile() {
    start_hostile
    run_game --scores "http://127.0.0.1:$hostile_port"
    local n=0 pair at_start at_end started
    # The table's answer at the game's start, then the result's at its end.
    for pair in garbage:endless drip:error500 shape:huge deep:odd; do
        n=$((n + 1))
        at_start=${pair%:*} at_end=${pair#*:}
        echo "$at_start" >"$work/mode"
        started=$(date +%s)
        press space
        sleep 7  # a slow drip gives up after 5 s
        echo "$at_end" >"$work/mode"
        wait_until 240 ended "$n" || fail "game $n did not end with a hostile scoreboard"
        sleep 1.5
        press Return  # the initials: a table that cannot be read counts as one the game makes
        wait_until 20 test "$(sends_ended)" -ge "$n" || fail "no line after the answer $at_end"
        process_ended "$game_pid" && fail "the game ended on the answer $at_end"
        echo "ok: $at_start, then $at_end, in $(($(date +%s) - started)) s:" \
            "$(strip_dates "$work/game.err" | grep -E "^Scoreboard: " | tail -n 2 | tr '\n' '|')"
    done
    sleep 1
    shot hostile-odd-initials
    # Odd bytes in the initials are drawn as '?': the table is there, with its marked entry.
    [ "$(count_colour "$out/hostile-odd-initials.png" 400x200+568+690 white)" -gt 200 ] ||
        fail "no table of odd initials on the end screen"
    press w  # the "replay" it gives is a table
    wait_until 10 logged "^Scoreboard: Cannot watch the top game" ||
        fail "a top game that is no replay gave no line"
    sleep 0.5
    shot hostile-no-replay
    process_ended "$game_pid" && fail "the game ended on a top game that is no replay"
    quit_game
    [ "$(strip_dates "$work/game.err" | grep -c "^Scoreboard: the table cannot be read")" -ge 4 ] ||
        fail "not every bad table gave its line"
    echo "ok: the game went on through every hostile answer"
}

none() {
    # Every request would go through this proxy, were one made.
    python3 - "$work/listener.port" "$work/listener.log" <<'PY' &
import socket, sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
while True:
    c, _ = s.accept(); open(sys.argv[2], "a").write("connection\n"); c.close()
PY
    helpers+=("$!")
    wait_until 10 test -s "$work/listener.port" || fail "the listener did not start"
    local listener="http://127.0.0.1:$(cat "$work/listener.port")"
    sed -i '/^scores=/d' "$user/settings.ini" 2>/dev/null
    http_proxy=$listener https_proxy=$listener HTTP_PROXY=$listener HTTPS_PROXY=$listener \
        ALL_PROXY=$listener run_game
    play_idle 1
    press w  # no top game to watch: nothing happens
    sleep 3
    quit_game
    [ ! -s "$work/listener.log" ] || fail "the game connected with no scoreboard set"
    logged "^Scoreboard" && fail "a scoreboard line with no scoreboard set"
    echo "ok: no scoreboard set, no connection"
}

for part in "${parts[@]}"; do
    "$part"
done
