# shellcheck shell=bash
# Sourced by the scripts that run the real game: what they know of it from outside (the files it
# reads, its window's title, size and first frame), and the small X11 probe they watch it with
# (tests/e2e/xprobe.c).
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# What the game reads from assets/ under the folder it is started in.
game_assets=(
    soundtrack.mp3 attack.mp3 orc_hit.mp3 orc_die.mp3 background.png Soldier.aseprite Orc.aseprite
)

game_title='Quellbrook - Aseprite Loading'
game_width=1536 game_height=1024
# Where its window opens on our X server: centred.
window_x=$(((xvfb_width - game_width) / 2)) window_y=$(((xvfb_height - game_height) / 2))

# In a sanitizer build, leak checking is off for a game run in a window: at exit, after focus and
# key events, LeakSanitizer finds two 56-byte blocks of X11 client libraries that SDL_Quit has
# already unloaded, so they cannot be told apart from ours. Any other sanitizer report still
# shows on standard error, which the checks read.
windowed_asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# find_game_window [XDOTOOL_SEARCH_OPTIONS...]: the id of the game's window once it shows, within
# 60 s; nothing when none does.
find_game_window() {
    timeout 60 xdotool search --sync "$@" --name "^$game_title\$" | head -n 1
}

# wait_for_first_frame PROBE WINDOW_X WINDOW_Y TIMEOUT_MS: waits for the first drawn frame of the
# window at that place, which shows the health bar's full green (300x20 at 618,964 in the window),
# or that green under the veil of a player's first screen (--play-again); prints the time it
# showed (ns since the epoch). Returns 1 when none showed in time.
wait_for_first_frame() {
    "$1" wait-pixel $(($2 + 620)) $(($3 + 970)) 00ff00/005f00 "$4"
}

# window_part SCREENSHOT OUT [X Y]: the game window's part of a screenshot of the whole screen, the
# window being at X,Y (by default where it opens).
window_part() {
    convert "$1" -crop "${game_width}x$game_height+${3:-$window_x}+${4:-$window_y}" +repage "$2"
}

# press KEY: the key pressed in the focused window (xdotool's key name) and let go a moment later, as
# a finger does. (tests/e2e/pause_e2e.sh also taps keys, down and up at once, with xdotool key.)
press() {
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
}

# build_xprobe OUT: compiles the probe into OUT, for a script that has no build of its own.
build_xprobe() {
    local probe_source
    probe_source=$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/xprobe.c
    cc -O1 -D_POSIX_C_SOURCE=200809L -o "$1" "$probe_source" -lX11
}

# use_scratch_home DIR: the game keeps its settings (settings.ini, the best score) under
# $XDG_DATA_HOME, else $HOME: both point into DIR, so that no run reads or writes the user's own.
use_scratch_home() {
    mkdir -p "$1/data" "$1/home"
    export XDG_DATA_HOME=$1/data HOME=$1/home
}
