#!/usr/bin/env bash
# PROGRAM --version prints "NAME VERSION" alone on standard output, nothing on standard error, and
# exits 0: packaging scripts compare that line with the package's version.
# Usage: version_check.sh PROGRAM NAME VERSION
set -uo pipefail

program=$1 name=$2 version=$3
err=$(mktemp)
trap 'rm -f "$err"' EXIT
out=$(env -u DISPLAY "$program" --version 2>"$err")
status=$?
if [ "$status" -ne 0 ] || [ "$out" != "$name $version" ] || [ -s "$err" ]; then
    echo "FAIL: $name --version: status $status, printed \"$out\", errors: $(cat "$err")" >&2
    exit 1
fi
echo "ok: $name --version prints \"$out\""
