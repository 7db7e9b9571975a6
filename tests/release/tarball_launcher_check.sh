#!/usr/bin/env bash
# The launcher at the top of the Linux tarball starts the program in its own folder, wherever the
# folder was unpacked and however the launcher is reached (by path, through a symbolic link, from
# another folder), with --play-again (a player started it) and every argument after it unchanged.
# A stand-in program reports what it got.
# Usage: tarball_launcher_check.sh LAUNCHER
set -uo pipefail

launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

folder="$work/unpacked here/quellbrook 1.0"
mkdir -p "$folder/bin" "$work/elsewhere" "$work/links"
cp "$launcher" "$folder/quellbrook"
cat >"$folder/bin/quellbrook" <<'PROGRAM'
#!/bin/sh
pwd -P
for argument; do printf '[%s]\n' "$argument"; done
PROGRAM
chmod +x "$folder/quellbrook" "$folder/bin/quellbrook"
ln -s "$folder/quellbrook" "$work/links/quellbrook"

expected="$(cd "$folder" && pwd -P)
[--play-again]
[--version]
[two words]
[]"
for way in "$folder/quellbrook" "$work/links/quellbrook" "../unpacked here/quellbrook 1.0/quellbrook"; do
    got=$(cd "$work/elsewhere" && "$way" --version "two words" "")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: started as $way, the program saw:" >&2
        echo "$got" >&2
        failed=1
    fi
done
[ "$failed" = 0 ] && echo "ok: the launcher starts the program in its folder with the arguments intact"
exit "$failed"
