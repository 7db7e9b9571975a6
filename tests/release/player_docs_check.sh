#!/usr/bin/env bash
# The manual page and both players' READMEs name every option the game's --help lists, every key
# and controller button of its table of controls (src/game/controls.cpp), the keys the window
# itself takes (F11, Alt+Enter), the click that plays on and every exit status, so that the next
# option or key cannot be left out of them. Each is looked for as a whole word in the document's
# text (the manual page with its escapes undone).
# Usage: player_docs_check.sh GAME SOURCE_DIR
set -uo pipefail

game=$1 source=$2
failures=0

# The options: every word of --help that starts with a dash.
mapfile -t options < <("$game" --help | grep -oE '(^|[ ,[|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z-]+' | sort -u)
[ ${#options[@]} -ge 4 ] || { echo "FAIL: --help names ${#options[@]} options: ${options[*]}"; exit 1; }

# The keys and buttons, as players read them.
spoken() {
    case $1 in
    Left) echo "Left arrow" ;;
    Right) echo "Right arrow" ;;
    Escape) echo "Esc" ;;
    Enter) echo "Enter" ;;
    Dpad*) echo "d-pad" ;;
    LeftX | LeftY) echo "left stick" ;;
    South | West | North | East) echo "${1,,}" ;;
    *) echo "$1" ;;
    esac
}
controls=$source/src/game/controls.cpp
mapfile -t keys < <(grep -oE '(Key|ControllerButton|ControllerAxis)::[A-Za-z0-9]+' "$controls" |
    sed 's/.*:://' | sort -u | while read -r name; do spoken "$name"; done | sort -u)
# The window takes F11 and Alt+Enter itself, and a click on the paused scene plays on.
mapfile -t keys < <(printf "%s\n" "${keys[@]}" F11 Alt+Enter click | sort -u)
[ ${#keys[@]} -ge 8 ] || { echo "FAIL: the table of controls gave only: ${keys[*]}"; exit 1; }
statuses=(0 1 2 130 143)

# The text of a document, the manual page's escapes undone.
text_of() {
    case $1 in
    *.6) sed -e 's/\\-/-/g' -e 's/\\(em/-/g' -e 's/^\.[A-Z][A-Z]* *//' -e 's/"//g' "$1" ;;
    *) cat "$1" ;;
    esac
}

check_document() { # FILE
    local file=$1 text word missing=()
    text=$(text_of "$file")
    for word in "${options[@]}" "${keys[@]}"; do
        grep -qE -- "(^|[^[:alnum:]-])$(sed 's/[+.]/\\&/g' <<<"$word")([^[:alnum:]-]|$)" <<<"$text" ||
            missing+=("$word")
    done
    for word in "${statuses[@]}"; do
        grep -qE "(^|[^[:alnum:].,])$word([^[:alnum:]]|$)" <<<"$text" || missing+=("status $word")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "FAIL: ${file#"$source"/} does not name: $(printf '"%s" ' "${missing[@]}")"
        failures=$((failures + 1))
    fi
}

for document in packaging/linux/quellbrook.6 packaging/linux/README.txt packaging/windows/README.txt; do
    check_document "$source/$document"
done
[ "$failures" = 0 ] || exit 1
echo "ok: the manual page and the players' READMEs name ${options[*]}, ${keys[*]} and the exit statuses"
