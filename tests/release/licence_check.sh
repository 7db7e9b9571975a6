#!/usr/bin/env bash
# The licence the releases carry is one and the same everywhere: LICENSE's zlib text (which the
# tarball, the Windows zip and the installer carry) is word for word the copyright file's Zlib
# text (which the .deb carries), the copyright file gives the game's own files that licence and
# spells out each licence it names, and the metainfo names it for the software centres.
# Usage: licence_check.sh SOURCE_DIR
set -uo pipefail

root=$1 failed=0
copyright=$root/packaging/linux/copyright
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# The text of the stand-alone "License: NAME" paragraph, without its one-space indent and with
# its " ." lines as empty lines.
licence_paragraph() {
    awk -v name="$1" '
        /^License: / && !in_files { reading = ($2 == name); next }
        /^Files: / { in_files = 1; reading = 0; next }
        /^$/ { in_files = 0; reading = 0; next }
        reading && /^ / { line = substr($0, 2); print (line == "." ? "" : line) }
    ' "$copyright"
}

# LICENSE: a title and a word on what it covers, then the copyright line and the zlib text.
zlib_in_licence=$(sed -n '/^Copyright (c)/,$p' "$root/LICENSE" | tail -n +3)
[ -n "$zlib_in_licence" ] || fail "LICENSE has no copyright line followed by the licence's text"
[ "$zlib_in_licence" = "$(licence_paragraph Zlib)" ] ||
    fail "LICENSE's text differs from packaging/linux/copyright's License: Zlib paragraph"

head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "packaging/linux/copyright does not start with the DEP-5 Format line"
awk '/^Files: \*$/ { getline; getline; print; exit }' "$copyright" | grep -qx 'License: Zlib' ||
    fail "packaging/linux/copyright's Files: * paragraph is not License: Zlib"
for name in $(sed -nE 's/^License: ([^ ]+)$/\1/p' "$copyright" | sort -u); do
    [ "$name" = public-domain ] && continue
    [ -n "$(licence_paragraph "$name")" ] ||
        fail "packaging/linux/copyright names $name but has no License: $name paragraph with its text"
done

metainfo=$(echo "$root"/packaging/linux/*.metainfo.xml)
grep -q '<project_license>Zlib</project_license>' "$metainfo" ||
    fail "the metainfo's project_license is not Zlib"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
    fail "the metainfo's metadata_license is not CC0-1.0"

[ "$failed" = 0 ] && echo "ok: LICENSE, packaging/linux/copyright and the metainfo agree on Zlib"
exit "$failed"
