#!/usr/bin/env bash
# fuzz/run refuses a command line it cannot follow, at once and with status 2, before it installs
# or builds anything: a word that is not a number of seconds would otherwise make libFuzzer run
# without end, and a target that does not exist would be reported as a crash.
set -u
cd "$(dirname "$0")/../.."
failures=0
check() {  # check EXPECTED_LINE ARGS...
    local expected=$1
    shift
    local err status
    err=$(timeout 10 fuzz/run "$@" 2>&1 >/dev/null)
    status=$?
    if [ $status -ne 2 ] || [ "$(head -1 <<<"$err")" != "$expected" ] ||
        ! grep -q '^usage: fuzz/run' <<<"$err"; then
        echo "fuzz/run $*: status $status, said:" >&2
        echo "$err" >&2
        failures=$((failures + 1))
    fi
}
check 'fuzz/run: SECONDS must be a whole number of seconds, at least 1, not "aseprite_fuzz"' \
    aseprite_fuzz
check 'fuzz/run: SECONDS must be a whole number of seconds, at least 1, not "0"' 0
check 'fuzz/run: SECONDS must be a whole number of seconds, at least 1, not "abc"' --share abc
check 'fuzz/run: no fuzz target "nosuch_fuzz"' 2 nosuch_fuzz
check 'fuzz/run: no fuzz target "--share"' 2 png_fuzz --share
[ $failures -eq 0 ]
