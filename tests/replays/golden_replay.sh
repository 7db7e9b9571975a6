#!/usr/bin/env bash
# One golden replay played again by the game from the assets of the source folder: passes when it
# verifies, and otherwise fails with the game's reason and what to do about it.
# Usage: golden_replay.sh GAME REPLAY   (run from the source folder)
set -uo pipefail
game=$1 replay=$2
status=0
line=$("$game" --replay "$replay" --verify) || status=$?
echo "$line"
case $status in
    0) exit 0 ;;
    1)
        echo "FAIL: this game plays the recorded input to another game under the same rules" \
            "number and art as the recording's. If the change was meant to move a tick, the" \
            "rules number was not raised: raise rulesNumber in src/game/rules_identity.h, then" \
            "make the golden replays again with scripts/regenerate-replays." ;;
    2)
        if [[ $line == *"recorded under rules"* ]]; then
            echo "FAIL: the rules number or the art changed since this golden replay was made:" \
                "make the golden replays again with scripts/regenerate-replays."
        else
            echo "FAIL: the golden replay cannot be used (status 2)."
        fi ;;
    *) echo "FAIL: the game ended with status $status." ;;
esac
exit 1
