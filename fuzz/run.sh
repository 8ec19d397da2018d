#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build-fuzz), writes their seed
# corpora and runs each target for a fixed time under AddressSanitizer and
# UndefinedBehaviorSanitizer. Fails when any target finds a crash, a hang,
# a sanitizer report or a broken property; the input that did it is kept in
# build-fuzz/fuzz-findings/.
#
#   fuzz/run.sh             20 seconds per target
#   fuzz/run.sh SECONDS     that long per target
#
# Inputs that reached new code are kept in build-fuzz/fuzz-corpus/ and carry
# over to the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: fuzz/run.sh [seconds per target]" >&2
    exit 2
fi

build=build-fuzz
targets=(hex_reader bin_loader device_database project_file config_file partition_file combination link_replies)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVNT_FUZZ=ON \
    -DVNT_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

seeds=$build/fuzz-seeds
rm -rf "$seeds"
"$build/bin/fuzz_make_seeds" "$seeds" "$build/share/vnt561" "$build/lib/libvnt_fuzz_libusb.so" \
    "$build/lib/vnt561/libvnt561sim.so"

dictionary_of() {
    case $1 in
    hex_reader | combination) echo fuzz/dictionaries/intel_hex.dict ;;
    config_file) echo fuzz/dictionaries/config_file.dict ;;
    esac
}

failed=()
mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"
for target in "${targets[@]}"; do
    corpus=$build/fuzz-corpus/$target
    log=$build/fuzz-logs/$target.log
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1
             -artifact_prefix="$build/fuzz-findings/$target-")
    dictionary=$(dictionary_of "$target")
    [ -n "$dictionary" ] && options+=(-dict="$dictionary")
    if "$build/bin/fuzz_$target" "${options[@]}" "$corpus" "$seeds/$target" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$target: ${runs:-?} executions in $seconds s, no finding"
    else
        echo "fuzz_$target: FINDING (log: $log)"
        grep -E 'ERROR|property broken|SUMMARY|Test unit written' "$log" | head -n 20
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Fuzz findings in: ${failed[*]}"
    exit 1
fi
echo "Fuzzing: ${#targets[@]} targets, no finding"
