# shellcheck shell=bash
# Sourced by the scripts that wait on something outside them (an X server, a window, a log line,
# a process): one way to poll, every tenth of a second, up to a deadline in seconds of wall clock.

# wait_until SECONDS COMMAND...: whether COMMAND succeeds within SECONDS (it runs at least once).
wait_until() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift
    until "$@"; do
        [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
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
