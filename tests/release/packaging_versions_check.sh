#!/usr/bin/env bash
# The files that name the release besides project() follow it: the Debian changelog's newest
# entry (the package's version), the software-centre description's newest release and the manual
# pages' headers. A release whose package says one version and whose program says another
# confuses players and apt alike.
# Usage: packaging_versions_check.sh SOURCE_DIR VERSION
set -uo pipefail

linux=$1/packaging/linux version=$2 failed=0
check() {
    local what=$1 found=$2
    if [ "$found" != "$version" ]; then
        echo "FAIL: $what names version \"$found\", project() says $version" >&2
        failed=1
    fi
}
check "packaging/linux/changelog" "$(sed -nE '1s/^quellbrook \(([^)]*)\).*/\1/p' "$linux/changelog")"
check "the metainfo's newest release" \
    "$(grep -m1 -oE '<release version="[^"]*"' "$linux"/*.metainfo.xml | cut -d'"' -f2)"
for page in quellbrook.6 sprite-info.1 quellbrook-scores.8; do
    check "$page" "$(sed -nE 's/^\.TH .*"Quellbrook ([^"]*)".*/\1/p' "$linux/$page")"
done
[ "$failed" = 0 ] && echo "ok: changelog, metainfo and manual pages name $version"
exit "$failed"
