#!/usr/bin/env bash
# The manual page, the README and both players' READMEs name every option the game's --help lists, every key
# and controller button of its table of controls (src/game/controls.cpp), the keys the window
# itself takes (F11, Alt+Enter), the click that plays on, every file the game writes (the names
# src/game gives them: settings.ini, best.replay, a recording kept elsewhere) and the folder they
# lie in, and every exit status, so that the next option, key or file cannot be left out of them.
# Each is looked for as a whole word in the document's text (the manual page with its escapes
# undone). Each exit status's own text names the options whose cases end with it: --verify's
# verdicts (0, 1), an unusable --replay file (2), a refused (2) or failed (1) --record.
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
    Enter | KeypadEnter) echo "Enter" ;;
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
# The options each exit status's text must name: the cases that end with it.
status_cases=("0 --verify" "1 --verify" "1 --record" "2 --replay" "2 --record")

# The files the game writes in its own folder: the names src/game gives them, N for a number.
mapfile -t files < <(grep -ohE '"[A-Za-z0-9_%.-]+\.(ini|replay)"' "$source"/src/game/*.h |
    tr -d '"' | sed 's/%d/N/' | sort -u)
[ ${#files[@]} -ge 3 ] || { echo "FAIL: src/game names only these files: ${files[*]}"; exit 1; }
# Where that folder is, as each document's players know it.
folder_of() {
    case $1 in
    *windows*) echo '%APPDATA%\quellbrook' ;;
    *) echo 'XDG_DATA_HOME' ;;
    esac
}

# The text of a document, the manual page's escapes undone.
text_of() {
    case $1 in
    *.6) sed -e 's/\\-/-/g' -e 's/\\(em/-/g' -e 's/^\.[A-Z][A-Z]* *//' -e 's/"//g' "$1" ;;
    *) cat "$1" ;;
    esac
}

# status_texts FILE: one line for each exit status the document explains, "STATUS text": the
# manual page's EXIT STATUS entries, a README's "Exit status:" sentence cut at its semicolons.
status_texts() {
    case $1 in
    *.6) text_of "$1" | awk '/^EXIT STATUS/ { on = 1; next } /^SEE ALSO/ { on = 0 }
        on && /^$/ { if (entry != "") print entry; entry = ""; next }
        on { entry = entry (entry == "" ? "" : " ") $0 } END { if (entry != "") print entry }' ;;
    *) text_of "$1" | awk '/^Exit status:/ { on = 1 } on && /^$/ { on = 0 } on' | tr '\n' ' ' |
        sed 's/^Exit status: *//' | tr ';' '\n' | sed 's/^ *//' ;;
    esac
}

check_document() { # FILE
    local file=$1 text word missing=()
    text=$(text_of "$file")
    for word in "${options[@]}" "${keys[@]}" "${files[@]}" "$(folder_of "$file")"; do
        grep -qE -- "(^|[^[:alnum:]-])$(sed 's/[+.\\]/\\&/g' <<<"$word")([^[:alnum:]-]|$)" <<<"$text" ||
            missing+=("$word")
    done
    for word in "${statuses[@]}"; do
        grep -qE "(^|[^[:alnum:].,])$word([^[:alnum:]]|$)" <<<"$text" || missing+=("status $word")
    done
    local case texts
    texts=$(status_texts "$file")
    for case in "${status_cases[@]}"; do
        grep -E "^${case% *}[ ]" <<<"$texts" | grep -qE -- "${case#* }([^[:alnum:]-]|$)" ||
            missing+=("${case#* } under status ${case% *}")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "FAIL: ${file#"$source"/} does not name: $(printf '"%s" ' "${missing[@]}")"
        failures=$((failures + 1))
    fi
}

for document in packaging/linux/quellbrook.6 packaging/linux/README.txt packaging/windows/README.txt \
    README.md; do
    check_document "$source/$document"
done
[ "$failures" = 0 ] || exit 1
echo "ok: the manual page and the players' READMEs name ${options[*]}, ${keys[*]}, ${files[*]} and the exit statuses with their cases"
