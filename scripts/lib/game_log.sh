# shellcheck shell=bash
# Sourced by the scripts that read the game's log: its date prefix and the lines a start logs.
# Each log line is "YYYY/MM/DD HH:MM:SS message".

# A log line's date prefix, as an extended regular expression.
log_date_pattern='^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} '

# strip_dates [FILE...]: the lines of the files (or of standard input) without their date prefix;
# a line without one is shown as it is.
strip_dates() {
    sed -E "s#$log_date_pattern##" "$@"
}

# undated_lines FILE...: how many lines of the files lack the date prefix.
undated_lines() {
    cat "$@" | grep -cvE "$log_date_pattern"
}

# has_lines FILE PATTERN COUNT: whether at least COUNT lines of the log file, dates stripped, match
# the extended regular expression PATTERN (an empty one matches every line).
has_lines() {
    [ "$(strip_dates "$1" | grep -cE -- "$2")" -ge "$3" ]
}

# The lines a start logs, dates stripped: the soldier's five animations, then his file.
startup_animations=(Idle Walk Attack01 Hurt Death)
startup_file_pattern='Loaded Aseprite file: [0-9]+x[0-9]+, [0-9]+ frames, [0-9]+ bpp'

# is_startup_line N LINE: whether LINE is line N (1 to 6) of a start.
is_startup_line() {
    if [ "$1" -le ${#startup_animations[@]} ]; then
        [[ $2 =~ ^Found\ ${startup_animations[$1 - 1]}\ animation:\ frames\ [0-9]+-[0-9]+$ ]]
    else
        [ "$1" = 6 ] && [[ $2 =~ ^$startup_file_pattern$ ]]
    fi
}

# startup_problem LINE...: says why the lines are not the six of a start; prints nothing when they
# are.
startup_problem() {
    [ $# = 6 ] || { echo "logged $# lines, not the six of a start"; return; }
    local n=1 line
    for line; do
        is_startup_line "$n" "$line" || { echo "line $n is \"$line\""; return; }
        n=$((n + 1))
    done
}
