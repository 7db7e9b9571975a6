#!/usr/bin/env bash
# The scoreboard server under load from wrk, on loopback only, each run bounded by SECONDS:
#   top      GET /api/top (a table of ten) against its floor: the same HTTP library serving, from
#            the server's own --web folder, a static file of the same size
#   verify   the long golden replay's result sent again and again, which the server plays again
#            every time before it finds the very game on the table already (409): replays
#            verified a second, and a CPU second of the server (a core's worth)
#   both     GET /api/top while the verifiers are saturated by the sends
# on SQLite, then on a throw-away PostgreSQL cluster (tests/scores/postgres_cluster.sh) with one
# server and with two servers sharing it. The games the sends use are begun through the API, then
# made ten minutes old in the scratch database, so that the long replay need not be waited for;
# the table's ten rows are written there too.
# Usage: bench/scores_load.sh [BUILD_DIR] [SECONDS]   (default build/release, 10 s a run)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-10}
program=$build/quellbrook-scores
replay=$root/tests/replays/fighter.replay
[ -x "$program" ] || { echo "no $program: build the release preset first" >&2; exit 2; }
[[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] && [ "$seconds" -le 120 ] ||
    { echo "SECONDS must be 1 to 120, not $seconds" >&2; exit 2; }
for tool in wrk curl sqlite3 psql; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps)" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    "$root/tests/scores/postgres_cluster.sh" stop "$work/postgres-url" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/web"
cat >"$work/send.lua" <<'EOF'
local file = assert(io.open(os.getenv("REPLAY"), "rb"))
wrk.method = "POST"
wrk.body = file:read("*a")
file:close()
wrk.headers["Content-Type"] = "application/octet-stream"
EOF

# start NAME ARGS...: a server on a free loopback port; its port in $port, its pid in $pid.
start() {
    local name=$1
    shift
    "$program" --listen 127.0.0.1:0 --web "$work/web" --game "$root" --rate-limit 1000000000 \
        "$@" 2>"$work/$name.log" &
    pid=$!
    pids+=("$pid")
    local i
    for i in $(seq 100); do
        port=$(sed -n 's/.*Serving on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/$name.log")
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "the server did not start: $(cat "$work/$name.log")" >&2
    exit 1
}
stop() { kill -TERM "$1"; wait "$1" 2>/dev/null || true; }
begin_game() { curl -sf --data "" "http://127.0.0.1:$1/api/games" | sed -n 's/.*"game":"\([0-9a-f]*\)".*/\1/p'; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The figures of one wrk run: requests a second and the 99th percentile of latency.
figures() { awk '/Requests\/sec/ { rps = $2 } / 99%/ { p99 = $2 } END { printf "%8.1f req/s  p99 %8s", rps, p99 }' "$1"; }

# prepare SQL_RUNNER REPLAY_LITERAL ARGS...: begins two games, makes them ten minutes old and
# writes ten rows of the table, the server stopped; then starts it again and enters the long
# replay for the first game, so that every send for the second is played again and refused
# as the very game already on the table. The second game's ID in $game.
prepare() {
    local runner=$1 blob=$2
    shift 2
    start prepare "$@"
    local first
    first=$(begin_game "$port")
    game=$(begin_game "$port")
    stop "$pid"
    local sql="UPDATE games SET started_ms = started_ms - 600000;"
    local i
    for i in $(seq 10); do
        sql+="INSERT INTO entries (game, initials, kills, ticks, date_ms, input_digest, replay)
              VALUES ('row$i', 'R$i', $((40 - i)), $((3000 * i)), 1766000000000, 'digest$i', $blob);"
    done
    $runner "$sql"
    start first "$@"
    local status
    status=$(curl -s -o "$work/first.json" -w '%{http_code}' --data-binary "@$replay" \
        -H 'Content-Type: application/octet-stream' \
        "http://127.0.0.1:$port/api/games/$first/result?initials=BEN")
    [ "$status" = 201 ] || { echo "the long replay was not entered: $status $(cat "$work/first.json")" >&2; exit 1; }
    stop "$pid"
}

# run_all LABEL ARGS...: the three runs against one server started with ARGS.
run_all() {
    local label=$1
    shift
    start "$label" "$@"
    curl -sf "http://127.0.0.1:$port/api/top" >"$work/top.json"
    head -c "$(stat -c %s "$work/top.json")" /dev/zero | tr '\0' 'x' >"$work/web/floor.json"
    wrk -t1 -c8 -d"${seconds}s" --latency "http://127.0.0.1:$port/floor.json" >"$work/floor.txt"
    wrk -t1 -c8 -d"${seconds}s" --latency "http://127.0.0.1:$port/api/top" >"$work/top.txt"
    local before after
    before=$(cpu_ticks "$pid")
    REPLAY=$replay wrk -t1 -c4 -d"${seconds}s" --latency -s "$work/send.lua" \
        "http://127.0.0.1:$port/api/games/$game/result?initials=BEN" >"$work/verify.txt"
    after=$(cpu_ticks "$pid")
    REPLAY=$replay wrk -t1 -c4 -d"${seconds}s" -s "$work/send.lua" \
        "http://127.0.0.1:$port/api/games/$game/result?initials=BEN" >"$work/both-verify.txt" &
    local sender=$!
    sleep 1
    wrk -t1 -c4 -d"$((seconds > 2 ? seconds - 2 : 1))s" --latency "http://127.0.0.1:$port/api/top" >"$work/both-top.txt"
    wait "$sender"
    local answered
    answered=$(curl -s -o /dev/null -w '%{http_code}' --data-binary "@$replay" \
        -H 'Content-Type: application/octet-stream' \
        "http://127.0.0.1:$port/api/games/$game/result?initials=BEN")
    stop "$pid"
    local verified per_cpu
    verified=$(awk '/requests in/ { print $1 }' "$work/verify.txt")
    per_cpu=$(awk -v n="$verified" -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
        'BEGIN { printf "%.1f", (t > 0 ? n / (t / hz) : 0) }')
    echo "== $label ($(stat -c %s "$work/top.json") bytes of table; each send answered $answered)"
    echo "  floor    GET /floor.json       $(figures "$work/floor.txt")"
    echo "  top      GET /api/top          $(figures "$work/top.txt")"
    echo "  verify   POST result           $(figures "$work/verify.txt")  ($verified verified, $per_cpu a CPU second of the server)"
    echo "  both     GET /api/top, sending $(figures "$work/both-top.txt")"
    grep -E 'Socket errors|Non-2xx' "$work/floor.txt" "$work/top.txt" "$work/both-top.txt" || true
}

echo "wrk runs of ${seconds}s on 127.0.0.1; $(nproc) cores; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
sqlite() { sqlite3 "$work/data/scores.sqlite3" "$1"; }
mkdir -p "$work/data"
prepare sqlite "X'00'" --data "$work/data"
run_all "SQLite" --data "$work/data"

"$root/tests/scores/postgres_cluster.sh" start "$work/postgres-url" >/dev/null
url=$(cat "$work/postgres-url")
if [[ $url == SKIP:* ]]; then
    echo "PostgreSQL: $url"
    exit 0
fi
postgres() { psql -q -v ON_ERROR_STOP=1 "$url" -c "$1" >/dev/null; }
prepare postgres "'\\x00'::bytea" --database "$url"
run_all "PostgreSQL, one server" --database "$url"

# Two servers on the one database, each sent the same load at once, as behind a load balancer.
start pg1 --database "$url"
pid1=$pid port1=$port
start pg2 --database "$url"
pid2=$pid port2=$port
for n in 1 2; do
    p=port$n
    REPLAY=$replay wrk -t1 -c4 -d"${seconds}s" --latency -s "$work/send.lua" \
        "http://127.0.0.1:${!p}/api/games/$game/result?initials=BEN" >"$work/two-$n.txt" &
    eval "sender$n=\$!"
done
wait "$sender1" "$sender2"
stop "$pid1"
stop "$pid2"
echo "== PostgreSQL, two servers sending at once"
echo "  verify   server 1              $(figures "$work/two-1.txt")"
echo "  verify   server 2              $(figures "$work/two-2.txt")"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
