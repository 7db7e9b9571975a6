# shellcheck shell=bash
# Sourced by every script a person runs: one way to say what it does, to answer --help, to refuse a
# command line it cannot follow, and to time its steps.
# Exit statuses: 0 done; 1 the work failed; 2 a wrong command line, refused before any work.
# The sourcing script sets `usage`: its usage line(s), the first one "usage: NAME ...".

# The name messages start with: the script's path from the repository's top, when it lies there.
script_name=${script_name:-${0##*/}}

log() { echo "$script_name: $*" >&2; }
die() {
    log "$*"
    exit 1
}
# fail MESSAGE: a check that found something wrong.
fail() { die "FAIL: $*"; }

# usage_error MESSAGE: the message and the usage on standard error, exit 2.
usage_error() {
    log "$1"
    printf '%s\n' "$usage" >&2
    exit 2
}

# take_options OPTION... -- ARGUMENT...: answers -h or --help among the arguments with the usage
# on standard output (exit 0), and refuses any other word that starts with "-" and is not one of
# the OPTIONs (exit 2). Run it first, so that neither does any work.
take_options() {
    local known=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        known+=("$1")
        shift
    done
    shift
    local argument
    for argument; do
        case $argument in
            -h | --help) printf '%s\n' "$usage"; exit 0 ;;
        esac
    done
    for argument; do
        [[ $argument == -?* ]] || continue
        [[ " ${known[*]} " == *" $argument "* ]] || usage_error "unknown option $argument"
    done
}

# count N WORD [PLURAL]: "1 WORD", "N WORDs" (or "N PLURAL").
count() {
    if [ "$1" = 1 ]; then echo "1 $2"; else echo "$1 ${3:-$2s}"; fi
}

# timed NAME COMMAND...: runs the command and adds "NAME SECONDS s" to `timings`.
timings=()
timed() {
    local name=$1 step_started=$SECONDS
    shift
    "$@"
    timings+=("$name $((SECONDS - step_started)) s")
}

# timings_summary: the steps' times, comma-separated.
timings_summary() {
    local summary
    summary=$(printf '%s, ' "${timings[@]}")
    echo "${summary%, }"
}
