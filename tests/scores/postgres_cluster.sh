#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the scoreboard's tests, in a temporary folder, listening only
# on a Unix socket there (no TCP port at all). Run as root, the cluster runs as "nobody", since
# PostgreSQL refuses to run as root.
#   postgres_cluster.sh start FILE   starts one and writes its connection URL to FILE, or, only when
#                                    PostgreSQL cannot start here, "SKIP: why" (the tests that need
#                                    it then skip with that line)
#   postgres_cluster.sh stop FILE    stops the cluster FILE names and removes its folder
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
[ $# -eq 2 ] || { echo "usage: postgres_cluster.sh start|stop FILE" >&2; exit 2; }
url_file=$2

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

skip() {
    echo "SKIP: $*" >"$url_file"
    echo "postgres_cluster: $*" >&2
    exit 0
}

start() {
    [ -x "$bin/initdb" ] || skip "PostgreSQL 15 is not installed ($bin/initdb; scripts/install-deps installs it)"
    folder=$(mktemp -d /tmp/quell-postgres-XXXXXX)
    echo "$folder" >"$url_file.folder"
    chmod 755 "$folder"
    [ ${#as_owner[@]} -eq 0 ] || chown nobody:nogroup "$folder"
    "${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U scores --auth=trust --no-sync \
        >"$folder/initdb.log" 2>&1 ||
        skip "initdb failed: $(tail -n 3 "$folder/initdb.log" | tr '\n' ' ')"
    "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
        -o "-c listen_addresses='' -k $folder -c max_connections=60" start >/dev/null ||
        skip "the server did not start: $(tail -n 3 "$folder/server.log" | tr '\n' ' ')"
    echo "postgresql://scores@/postgres?host=$folder" >"$url_file"
}

stop() {
    [ -f "$url_file.folder" ] || exit 0
    folder=$(cat "$url_file.folder")
    if [ -d "$folder/data" ]; then
        "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$folder" "$url_file.folder"
}

case $1 in
    start) start ;;
    stop) stop ;;
    *) echo "usage: postgres_cluster.sh start|stop FILE" >&2; exit 2 ;;
esac
