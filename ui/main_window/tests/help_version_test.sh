#!/usr/bin/env bash
# --help and --version print on standard output and exit 0 without a window:
# run where no display can be opened, so that a program that went on to
# open one would fail. A wrong option names itself and exits 1.
#
#   help_version_test.sh PROGRAM VERSION
set -uo pipefail

program=$1 version=$2
failures=0

# expect WHAT STATUS PATTERN -- COMMAND...: COMMAND exits STATUS and its
# output (standard output, or standard error for a non-zero status) matches PATTERN.
expect() {
    local what=$1 status=$2 pattern=$3 output got
    shift 4
    if [[ $status -eq 0 ]]; then
        output=$("$@" 2>/dev/null)
    else
        output=$("$@" 2>&1 >/dev/null)
    fi
    got=$?
    if [[ $got -ne $status || ! $output =~ $pattern ]]; then
        echo "FAIL: $what: exit $got (expected $status), output:"
        echo "$output"
        failures=$((failures + 1))
    fi
}

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program")
expect "--help" 0 "Usage: .*vnt561.*--version.*--sim.*--screenshot <FILE>" -- "${no_display[@]}" --help
expect "-h" 0 "Usage: " -- "${no_display[@]}" -h
expect "--help-all" 0 "--platform <platformName" -- env QT_QPA_PLATFORM=offscreen "$program" --help-all
expect "--version" 0 "^vnt561 $version$" -- "${no_display[@]}" --version
expect "a wrong option" 1 "Unknown option 'frobnicate'" -- env QT_QPA_PLATFORM=offscreen "$program" --frobnicate

[[ $failures -eq 0 ]] && echo "help and version as expected"
exit $((failures > 0))
