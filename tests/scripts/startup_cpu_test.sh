#!/usr/bin/env bash
# bench/startup_cpu.sh over a run much shorter than the soldier's life (the game cut short by the
# script): it reports figures that measured something, or fails; never 0.00 CPU seconds or 0 kB
# with a pass. The game stands in for the minimal SDL program too: both show the health bar's green.
# Usage: startup_cpu_test.sh GAME
set -uo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/bench"
ln -s "$(realpath "$1")" "$work/build/quellbrook"
ln -s "$(realpath "$1")" "$work/build/bench/minimal_sdl"

ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$repo/bench/startup_cpu.sh" "$work/build" 1 3 1 >"$work/out" 2>&1
status=$?
cat "$work/out"
if grep -qE ' 0\.00 CPU s| max RSS 0 kB| 0\.00 s,' "$work/out"; then
    [ "$status" != 0 ] || { echo "FAIL: figures of nothing, and a pass"; exit 1; }
fi
[ "$status" = 0 ] || grep -q '^startup_cpu: ' "$work/out" ||
    { echo "FAIL: exit status $status without a line that says why"; exit 1; }
grep -qE 'round 1: minimal_sdl [0-9.]+ CPU s in [0-9.]+ s, max RSS [1-9][0-9]* kB' "$work/out" ||
    { echo "FAIL: no round's figures"; exit 1; }
echo "ok: a short run measured real figures"
