# shellcheck shell=bash
# Sourced by the scripts that run the game in a real window: our own X server on a free display,
# with or without a window manager. The caller stops them (their process ids are kept).
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# The screen of our X server; the game's window opens centred on it.
xvfb_width=1920 xvfb_height=1200

# start_xvfb WORK_DIR [XVFB_ARGS...]: starts the server (no TCP) and waits until it is ready; sets
# xvfb_pid and xvfb_display (":N"). On failure sets xvfb_error and returns 1.
start_xvfb() {
    local work=$1
    shift
    # A number left by an earlier server in the same folder would be read before this one writes.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${xvfb_width}x${xvfb_height}x24" -nolisten tcp "$@" \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    if ! wait_until 10 test -s "$work/display"; then
        xvfb_error="Xvfb did not start: $(cat "$work/xvfb.log")"
        return 1
    fi
    xvfb_display=":$(cat "$work/display")"
}

# start_window_manager WORK_DIR: openbox on $DISPLAY, which is what carries out a switch to
# fullscreen on X11; sets wm_pid and waits up to 30 seconds for it to take the screen. Fails when it
# does not.
start_window_manager() {
    openbox --sm-disable >"$1/openbox.log" 2>&1 &
    wm_pid=$!
    wait_until 30 window_manager_runs
}

window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
