#!/usr/bin/env bash
# The artists' README and sprite-info's manual page name every option that its --help lists and
# every exit status, so that the next option cannot be left out of them. Each is looked for as a
# whole word (the manual page with its escapes undone).
# Usage: sprite_info_docs_check.sh SPRITE_INFO SOURCE_DIR
set -uo pipefail

program=$1 source=$2
failures=0
mapfile -t options < <("$program" --help | grep -oE '(^|[ [(|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z-]+' | sort -u)
[ ${#options[@]} -ge 8 ] || { echo "FAIL: --help names ${#options[@]} options: ${options[*]}"; exit 1; }

for document in "$source/tools/sprite-info/README.md" "$source/packaging/linux/sprite-info.1"; do
    text=$(sed 's/\\-/-/g; s/\\(em/-/g' "$document")
    for word in "${options[@]}" 0 1 2; do
        if ! grep -qE -- "(^|[^A-Za-z0-9-])$word([^A-Za-z0-9-]|\$)" <<<"$text"; then
            echo "FAIL: $(basename "$document") does not name $word"
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" = 0 ] && echo "ok: the README and the manual page name ${#options[@]} options and the exit statuses"
exit $((failures > 0))
