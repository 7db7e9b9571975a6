# Sourced by the scripts that run the game in a real window: starts our own X server
# (1920x1200x24, no TCP) on a free display and waits until it is ready.
#   start_xvfb WORK_DIR [XVFB_ARGS...]  sets xvfb_pid and xvfb_display (":N"); on failure sets
#                                       xvfb_error and returns 1 (the caller decides: skip or fail)
start_xvfb() {
    local work=$1
    shift
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        xvfb_error="Xvfb did not start: $(cat "$work/xvfb.log")"
        return 1
    fi
    xvfb_display=":$(cat "$work/display")"
}
