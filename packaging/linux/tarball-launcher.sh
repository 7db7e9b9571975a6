#!/bin/sh
# Starts Quellbrook from the folder this script lies in, wherever it was unpacked: the game reads
# its assets/ from the folder it starts in. A player started it, so a game's end shows the end
# screen and plays again (--play-again) rather than closing the window.
here=$(dirname "$(readlink -f "$0")") && cd "$here" || exit 1
exec ./bin/quellbrook --play-again "$@"
