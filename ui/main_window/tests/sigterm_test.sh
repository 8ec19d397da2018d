#!/usr/bin/env bash
# Starts the window offscreen on a copy of the data tree, sends it SIGTERM
# and expects what closing it does: the device database written back and
# exit status 0, within a few seconds.
#
#   sigterm_test.sh PROGRAM DATA_DIR
set -uo pipefail

program=$1 data_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/vnt561-sigterm.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$data_dir" "$work/app"
database=$work/app/device/vanto32.dev
touch -d '2000-01-01' "$database"

QT_QPA_PLATFORM=offscreen VNT561_APP_DIR=$work/app "$program" >"$work/output" 2>&1 &
pid=$!

# Polls (50 ms steps, up to 10 s) until CONDITION holds.
wait_for() {
    local tries
    for ((tries = 0; tries < 200; ++tries)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
# True once the program catches SIGTERM, so the signal cannot kill it.
catches_sigterm() {
    local mask
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (((16#$mask >> (15 - 1)) & 1))
}
exited() { ! kill -0 "$pid" 2>/dev/null; }

fail() {
    echo "$*" >&2
    cat "$work/output" >&2
    kill -KILL "$pid" 2>/dev/null
    exit 1
}

wait_for catches_sigterm || fail "the window never started catching SIGTERM"
kill -TERM "$pid"
wait_for exited || fail "the window did not exit after SIGTERM"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the window exited with status $status after SIGTERM"
[ -n "$(find "$database" -newermt 2001-01-01)" ] || fail "the device database was not written back"
echo "SIGTERM closed the window, wrote the device database back and exited 0"
