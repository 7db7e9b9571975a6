#!/usr/bin/env bash
# The quellbrook-scores package of this build, packed by CPack as scripts/release packs it: its
# control fields (the game's package at the same version among its dependencies, for the art the
# server checks replays against), exactly the files it should carry with their modes, a systemd
# service that runs the server as a user of its own with its table in its state folder, on loopback,
# with the hardening options, the manual page naming every option of --help and every exit status,
# and lintian with no error (its other tags are printed). Then the packed program, unpacked, is
# started with the service's own command line (the state folder and the port moved into a scratch
# folder) and answers /health and /api/top, and stops with status 0 on SIGTERM.
# Usage: scores_package_check.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail

build=$1 source=$2 version=$3
source "$(dirname "$0")/../e2e/game_run.sh"
start_work
require_tools cpack dpkg-deb lintian systemd-analyze man curl

deb=$work/quellbrook-scores_${version}_amd64.deb
web_dir=$(sed -n 's/^QUELL_SCORES_WEB_DIR:PATH=//p' "$build/CMakeCache.txt")

pack() {
    # Installed into /usr, as the release's build is configured (this one may name another prefix).
    (cd "$build" && cpack -G DEB -D CPACK_COMPONENTS_ALL=scores -D CPACK_PACKAGING_INSTALL_PREFIX=/usr \
        -B "$work/cpack") \
        >"$work/cpack.log" 2>&1 || fail "cpack: $(tail -n 20 "$work/cpack.log")"
    cp "$work/cpack/quellbrook-scores_${version}_amd64.deb" "$deb" ||
        fail "cpack made no quellbrook-scores_${version}_amd64.deb: $(ls "$work/cpack")"
    echo "ok: cpack packs quellbrook-scores_${version}_amd64.deb"
}

check_fields() {
    local field expected found
    while IFS='|' read -r field expected; do
        found=$(dpkg-deb -f "$deb" "$field")
        [[ $found == $expected ]] || fail "the package's $field is \"$found\", not $expected"
    done <<EOF
Package|quellbrook-scores
Version|$version
Section|net
Depends|*quellbrook (= $version)*
Depends|*libsqlite3-0*
Depends|*libpqxx-*
EOF
    echo "ok: control fields, and it depends on quellbrook $version for the art"
}

# Every file and link of the package with its mode and owner; the web build's files when the
# build was configured with one.
check_files() {
    local listed expected
    listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | grep -v ' ./usr/share/quellbrook-scores/web/')
    expected="-rwxr-xr-x root/root ./usr/bin/quellbrook-scores
-rw-r--r-- root/root ./usr/lib/systemd/system/quellbrook-scores.service
-rw-r--r-- root/root ./usr/share/doc/quellbrook-scores/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/quellbrook-scores/copyright
-rw-r--r-- root/root ./usr/share/man/man8/quellbrook-scores.8.gz"
    [ "$listed" = "$expected" ] || fail "the package's files:
$listed
expected:
$expected"
    local web_files
    web_files=$(dpkg-deb -c "$deb" | grep -c ' ./usr/share/quellbrook-scores/web/.*[^/]$')
    if [ -n "$web_dir" ]; then
        [ "$web_files" = "$(find "$web_dir" -type f | wc -l)" ] ||
            fail "the package has $web_files files of the web build, $web_dir has $(find "$web_dir" -type f | wc -l)"
        echo "ok: the program, service, manual page, copyright, changelog and $web_files files of the web build"
    else
        [ "$web_files" = 0 ] || fail "no web build was configured, yet the package has $web_files of its files"
        echo "ok: the program, service, manual page, copyright and changelog (no web build configured)"
    fi
}

check_service() {
    local unit=$root/usr/lib/systemd/system/quellbrook-scores.service setting
    for setting in DynamicUser=yes StateDirectory=quellbrook-scores NoNewPrivileges=yes \
        ProtectSystem=strict ProtectHome=yes PrivateDevices=yes CapabilityBoundingSet= \
        RestrictAddressFamilies= SystemCallFilter=@system-service WantedBy=multi-user.target \
        Documentation=man:quellbrook-scores\(8\); do
        grep -qx -- "$setting.*" "$unit" || fail "the service has no $setting"
    done
    exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
    [[ $exec_start == "/usr/bin/quellbrook-scores --data %S/quellbrook-scores --listen 127.0.0.1:"* ]] ||
        fail "the service starts \"$exec_start\""
    if [ -n "$web_dir" ]; then
        [[ $exec_start == *" --web /usr/share/quellbrook-scores/web" ]] || fail "the service serves no web build: $exec_start"
    else
        [[ $exec_start != *--web* ]] || fail "the service serves a web build the package lacks: $exec_start"
    fi
    # Verified as it would run here, naming the unpacked program; the manual page is checked below.
    mkdir -p "$work/units"
    sed "s|^ExecStart=/usr/|ExecStart=$root/usr/|" "$unit" >"$work/units/quellbrook-scores.service"
    systemd-analyze verify --man=no "$work/units/quellbrook-scores.service" >"$work/verify.log" 2>&1 ||
        fail "systemd-analyze verify: $(cat "$work/verify.log")"
    [ ! -s "$work/verify.log" ] || fail "systemd-analyze verify says: $(cat "$work/verify.log")"
    echo "ok: the service: a user of its own, its state folder, loopback, hardened; systemd-analyze verify takes it"
}

# Each option of --help and each exit status is named in the manual page, which man reads without
# a warning.
check_manual() {
    local page=$root/usr/share/man/man8/quellbrook-scores.8.gz text word warnings
    text=$(zcat "$page" | sed 's/\\-/-/g')
    for word in $("$root/usr/bin/quellbrook-scores" --help | grep -oE '(^|[ [(|])--?[a-z][a-z-]*' |
        grep -oE -- '--?[a-z-]+' | sort -u) 0 1 2; do
        grep -qE -- "(^|[^A-Za-z0-9-])$word([^A-Za-z0-9-]|\$)" <<<"$text" ||
            fail "the manual page does not name $word"
    done
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
    echo "ok: the manual page names every option and exit status, and man reads it without a warning"
}

check_lintian() {
    lintian --info --display-level '>=pedantic' --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
        fail "lintian found errors: $(cat "$work/lintian.log")"
    echo "ok: lintian reports no error; what it says:"
    sed 's/^/    /' "$work/lintian.log"
}

http_get() { curl -s -o "$work/body" -w '%{http_code}' --max-time 10 "http://127.0.0.1:$port$1"; }
serving() { grep -q 'Serving on http://127.0.0.1:' "$work/game.err"; }

# The service's command line, its state folder in the scratch folder and a free port; the game's
# art, which the quellbrook package brings, from the source tree.
run_unpacked() {
    local command
    command=${exec_start//%S/$work/state}
    command=${command/--listen 127.0.0.1:8080/--listen 127.0.0.1:0}
    command=${command//\/usr\//$root/usr/}
    mkdir -p "$work/state/quellbrook-scores"
    # shellcheck disable=SC2086  # the service's command line is split as systemd splits it
    $command --game "$source" 2>"$work/game.err" &
    game_pid=$!
    wait_until 60 serving || fail "the unpacked server did not start"
    port=$(sed -n 's/.*Serving on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/game.err")
    [ "$(http_get /health)" = 200 ] || fail "/health of the unpacked server: $(cat "$work/body")"
    [ "$(http_get /api/top)" = 200 ] && [ "$(cat "$work/body")" = "[]" ] ||
        fail "/api/top of the unpacked server: $(cat "$work/body")"
    [ -f "$work/state/quellbrook-scores/scores.sqlite3" ] || fail "no table in the state folder"
    if [ -n "$web_dir" ]; then
        [ "$(http_get /)" = 200 ] && cmp -s "$work/body" "$web_dir/index.html" ||
            fail "/ of the unpacked server is not the web build's page"
    fi
    kill -TERM "$game_pid"
    wait_for_exit "$game_pid" 30 || fail "the server did not stop on SIGTERM"
    game_pid=""
    [ "$exit_status" = 0 ] || fail "the server stopped with status $exit_status"
    echo "ok: the packed program, started as the service starts it, answers and stops on SIGTERM"
}

pack
check_fields
check_files
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
check_service
check_manual
run_unpacked
check_lintian
