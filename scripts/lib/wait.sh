# shellcheck shell=bash
# Sourced by the scripts that wait on something outside them (an X server, a window, a log line,
# a process): one way to poll, every tenth of a second, up to a deadline in seconds of wall clock.

# wait_until SECONDS COMMAND...: whether COMMAND succeeds within SECONDS (it runs at least once).
# The clock is bash's in microseconds, whatever the locale's decimal sign.
wait_until() {
    local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
    shift
    until "$@"; do
        [ "${EPOCHREALTIME//[!0-9]/}" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# wait_for_exit PID SECONDS: whether the child process PID of this shell ends within SECONDS; when
# it does, its exit status is in `exit_status`.
wait_for_exit() {
    wait_until "$2" process_ended "$1" || return 1
    exit_status=0
    wait "$1" || exit_status=$?
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# stop_all WORK_DIR PID...: for an EXIT trap: ends the processes given (empty ones are skipped),
# waits for this shell's children and removes the scratch folder.
stop_all() {
    local work=$1 pid
    shift
    for pid; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$work"
}
