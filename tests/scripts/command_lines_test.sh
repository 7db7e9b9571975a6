#!/usr/bin/env bash
# Every script and program a person runs answers -h and --help with its usage and exit status 0,
# and refuses an unknown option or a wrong argument with the usage on standard error and exit
# status 2, within a few seconds and before any work: nothing written in the tree, no package
# tool, build, X server or browser started (stand-ins on the PATH note any such call).
# Usage: command_lines_test.sh GAME SPRITE_INFO   (prints one line per failed case)
set -uo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
game=$1 sprite_info=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
failed() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir "$work/bin"
for tool in sudo apt-get dpkg dpkg-query cmake ctest cpack make cc gcc Xvfb xdotool openbox wine \
    wine64 chromium node emcc emcmake python3 unzip zip makensis convert; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$work/calls" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done

# The tree's files and build's folders, to see that a run added or changed nothing.
trace() {
    (cd "$repo" && find . -path ./.git -prune -o -path ./build -prune -o -newer "$work/marker" -print
        ls -A build 2>/dev/null)
}

# run NAME EXPECTED_STATUS COMMAND...: runs it with the stand-ins, and checks its status, that it
# took a few seconds at most and started nothing; its output is in $work/out and $work/err.
run() {
    local name=$1 expected=$2
    shift 2
    local status
    : >"$work/calls"
    (cd "$repo" && PATH="$work/bin:$PATH" timeout 10 "$@" >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" = "$expected" ] || failed "$name: exit status $status, not $expected"
    [ ! -s "$work/calls" ] || failed "$name: started $(paste -sd, "$work/calls")"
}

refused() { # NAME COMMAND...
    local name=$1
    shift
    run "$name" 2 "$@"
    grep -q '^usage: ' "$work/err" || failed "$name: no usage on standard error"
    [ ! -s "$work/out" ] || failed "$name: wrote on standard output"
}

check_command() { # NAME WRONG_ARGUMENTS COMMAND...
    local name=$1 option
    local -a wrong
    read -ra wrong <<<"$2"
    shift 2
    for option in --help -h; do
        run "$name $option" 0 "$@" "$option"
        head -n 1 "$work/out" | grep -q '^usage: ' || failed "$name $option: no usage on standard output"
        [ ! -s "$work/err" ] || failed "$name $option: said on standard error: $(head -n 1 "$work/err")"
    done
    refused "$name --no-such-option" "$@" --no-such-option
    [ ${#wrong[@]} = 0 ] || refused "$name ${wrong[*]}" "$@" "${wrong[@]}"
}

touch "$work/marker"
before=$(trace)

# NAME|A WRONG COMMAND LINE (empty: any word but an option is taken)
while IFS='|' read -r name wrong; do
    check_command "$name" "$wrong" "$name"
done <<'EOF_CASES'
scripts/install-deps|everything
scripts/release|now
scripts/release-check|now
scripts/web-build|--benchmark
scripts/web-check|bench
scripts/windows-build|now
scripts/windows-check|now
scripts/windows-installer|now
tests/e2e/long_run.sh|ten
tests/e2e/long_run.sh|1 a b c
tests/soak/run|10
bench/startup_cpu.sh|build/release 0
bench/present_check.sh|build/release many
bench/rest_cpu.sh|--seconds 0
fuzz/run|0
EOF_CASES
check_command quellbrook watch "$game"
check_command sprite-info "" "$sprite_info"
[ "$(trace)" = "$before" ] || failed "the runs changed the tree: $(trace | paste -sd ' ')"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "ok: every script and program's --help, -h and unknown option"
