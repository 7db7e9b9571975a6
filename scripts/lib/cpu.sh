# shellcheck shell=bash
# Sourced by the scripts that measure what a running process costs: its CPU time as the kernel
# counts it (/proc/PID/stat, user + system, every thread included).

# cpu_ticks PID: the process's user + system CPU time so far, in clock ticks (getconf CLK_TCK).
cpu_ticks() {
    # The fields after the command name, which is in brackets and may hold spaces.
    sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# cpu_share PID SECONDS: the process's CPU over the next SECONDS, as a percentage of one core with
# one decimal.
cpu_share() {
    local hz before after start end
    hz=$(getconf CLK_TCK)
    before=$(cpu_ticks "$1") start=$(date +%s.%N)
    sleep "$2"
    after=$(cpu_ticks "$1") end=$(date +%s.%N)
    awk -v ticks=$((after - before)) -v hz="$hz" -v start="$start" -v end="$end" \
        'BEGIN { printf "%.1f\n", 100 * ticks / hz / (end - start) }'
}

# below PERCENT LIMIT: whether the percentage is under the limit (both may have decimals).
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# context_switches PID: the context switches of all the process's threads so far, voluntary and
# not: how often it went to sleep or was put aside, roughly how often it woke.
context_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# wakeups_per_second PID SECONDS: the process's context switches over the next SECONDS, per second.
wakeups_per_second() {
    local before after
    before=$(context_switches "$1")
    sleep "$2"
    after=$(context_switches "$1")
    echo $(((after - before) / $2))
}
