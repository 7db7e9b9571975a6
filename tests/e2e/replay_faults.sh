#!/usr/bin/env bash
# Replay files the game cannot use: --verify says why in one line and exits 2, and --replay logs
# the reason and exits 2 before any window, each within a timeout: nothing hangs on a FIFO, reads
# a huge file or trusts a tick count the file cannot hold. Recordings of other rules or art, or
# whose art changed while they were recorded, are refused the same way, naming both sides. And
# files --record will not write: a missing folder, a text, a picture, a folder, a FIFO, each
# refused before any window with one line and status 2, and left as they were.
# Usage: replay_faults.sh GAME ASSETS_DIR GOOD_REPLAY
set -uo pipefail

game=$(realpath "$1") assets=$(realpath "$2") good=$(realpath "$3")

source "$(dirname "$0")/game_run.sh"
require_assets "$assets"
start_work
cp -r "$assets" "$work/assets"
export SDL_AUDIODRIVER=dummy
cd "$work" || fail "no scratch folder"

# patch FILE OFFSET HEX...: overwrites bytes of a copy of the good replay.
patched() {
    cp "$good" "$1"
    printf "$(sed 's/\([0-9a-f][0-9a-f]\)/\\x\1/g' <<<"$3")" |
        dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
: >empty.replay
head -c -1 "$good" >truncated.replay
cp assets/background.png picture.replay
patched newer.replay 4 0300
version_length=$(od -An -tu1 -j6 -N1 "$good" | xargs)
# the fields after the game version: rules number, art digest, the tick the art changed in, then
# the tick count (docs/replay-format.md)
rules_at=$((7 + version_length)) art_at=$((11 + version_length))
art_changed_at=$((19 + version_length)) ticks_at=$((23 + version_length))
patched far.replay $ticks_at ffffff7f
# the result's tick goes with the tick count, so that only the input falls short
dd if=far.replay of=far.tmp bs=1 count=$((ticks_at + 4)) status=none
printf '\x00\x00\x00\x00\xff\xff\xff\x7f' >>far.tmp
tail -c +$((ticks_at + 13)) far.replay >>far.tmp
mv far.tmp far.replay
patched rules.replay $rules_at ffffffff
patched art.replay $art_at 0000000000000000
patched art-changed.replay $art_changed_at 01000000
mkdir folder.replay
mkfifo fifo.replay
truncate -s 1G huge.replay

cases=(
    "empty.replay|not a replay (too short)"
    "truncated.replay|cut short in the input"
    "picture.replay|not a replay (no replay magic word)"
    "newer.replay|format version 3 is newer than this game reads (2)"
    "far.replay|the file holds the input of"
    "missing.replay|open missing.replay: No such file or directory"
    "folder.replay|read folder.replay: Is a directory"
    "fifo.replay|read fifo.replay: not a regular file"
    "huge.replay|read huge.replay: 1073741824 bytes is more than the 16777216 a replay file may have"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file reason other <<<"$entry"
    status=0
    line=$(timeout 20 "$game" --replay "$file" --verify 2>/dev/null) || status=$?
    [ "$status" = 2 ] || fail "$file: --verify status $status, not 2 ($line)"
    [[ $line == "replay unusable: "*"$reason"* || ( -n $other && $line == *"$other"* ) ]] ||
        fail "$file: --verify says \"$line\", not \"$reason\""
    status=0
    timeout 20 "$game" --replay "$file" >/dev/null 2>watch.err || status=$?
    [ "$status" = 2 ] || fail "$file: --replay status $status, not 2"
    [ "$(wc -l <watch.err)" = 1 ] && grep -qF "Cannot watch the replay: " watch.err ||
        fail "$file: --replay logged: $(cat watch.err)"
    echo "ok: $file: $line"
done

# Recorded under other rules or art: one line naming both sides, exit 2, nothing played.
identity=$(od -An -tx1 -j$art_at -N8 "$good" | tr -d ' \n' | fold -w2 | tac | tr -d '\n')
rules=$(od -An -tu4 -j$rules_at -N4 "$good" | xargs)
ours="this game plays rules $rules with art $identity"
refusals=(
    "rules.replay|recorded under rules 4294967295 with art $identity, $ours"
    "art.replay|recorded under rules $rules with art 0000000000000000, $ours"
    "art-changed.replay|the art changed in tick 1 while it was recorded"
)
for entry in "${refusals[@]}"; do
    IFS='|' read -r file reason <<<"$entry"
    status=0
    line=$(timeout 20 "$game" --replay "$file" --verify 2>/dev/null) || status=$?
    [ "$status" = 2 ] || fail "$file: --verify status $status, not 2 ($line)"
    [ "$line" = "replay refused: $file: $reason" ] || fail "$file: --verify says \"$line\""
    status=0
    timeout 20 "$game" --replay "$file" >/dev/null 2>watch.err || status=$?
    [ "$status" = 2 ] || fail "$file: --replay status $status, not 2"
    [ "$(wc -l <watch.err)" = 1 ] && grep -qF "Cannot watch the replay: $file: $reason" watch.err ||
        fail "$file: --replay logged: $(cat watch.err)"
    echo "ok: $file: $line"
done

# --record refuses, before any window (no display here), a file it would have to replace or a
# folder it cannot write in, with one line and status 2, and leaves the file as it was.
echo "my notes" >notes.txt
cp assets/background.png picture.png
cases=(
    "nowhere/new.replay|there is no folder nowhere"
    "notes.txt|it holds something other than a recording, which the game does not replace"
    "picture.png|it holds something other than a recording, which the game does not replace"
    "folder.replay|it is a folder"
    "fifo.replay|read fifo.replay: not a regular file"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file reason <<<"$entry"
    before=$(stat -c '%s %Y' "$file" 2>/dev/null)
    status=0
    (unset DISPLAY && timeout 20 "$game" --record "$file" >/dev/null 2>record.err) || status=$?
    [ "$status" = 2 ] || fail "--record $file: status $status, not 2: $(cat record.err)"
    [ "$(wc -l <record.err)" = 1 ] && [ "$(strip_dates record.err)" = "Cannot record to $file: $reason" ] ||
        fail "--record $file logged: $(cat record.err)"
    [ "$(stat -c '%s %Y' "$file" 2>/dev/null)" = "$before" ] || fail "--record $file changed it"
    echo "ok: --record $file: $(strip_dates record.err)"
done
