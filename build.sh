#!/usr/bin/env bash
# Builds the VNT-561 software and runs it, its tests or its benchmarks.
# Installs the Debian packages it needs when they are missing.
#
#   ./build.sh run        build, then start the window on the simulated programmer
#                         (without a display: the command-line demonstration)
#   ./build.sh test       build, then run every test
#   ./build.sh sanitize   the tests again under AddressSanitizer + UndefinedBehaviorSanitizer
#   ./build.sh tsan       the threaded tests under ThreadSanitizer
#   ./build.sh bench      build optimised, then print the benchmark figures
#   ./build.sh package    build the Debian package in build/package/
#   ./build.sh format     check that every C++ file follows .clang-format
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    cmake g++ make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    qt6-base-dev qt6-multimedia-dev libqt6svg6
    libusb-0.1-4 libusb-dev libssl-dev
    clang libclang-rt-14-dev
    binutils srecord ccache clang-format
    fonts-wqy-microhei bash-completion
)
# Only the package command needs these.
package_tools=(dpkg-dev fakeroot file help2man lintian desktop-file-utils appstream libxml2-utils polkitd)

ensure_packages() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# build DIR [cmake options...] [-- targets...]
build() {
    local dir=$1 options=() targets=()
    shift
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ $# -gt 0 ] && shift && targets=(--target "$@")
    cmake -S . -B "$dir" "${options[@]}" >/dev/null
    cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

run_tests() {
    ctest --test-dir "$1" --output-on-failure -j "${TEST_JOBS:-$(nproc)}" "${@:2}"
}

[ "${1:-}" = package ] && packages+=("${package_tools[@]}")
ensure_packages
case "${1:-}" in
run)
    build build
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        ui/run_window.sh build
    else
        cli/demo.sh build
        echo
        echo "No display was found, so the command-line demonstration ran. To see the window, run"
        echo "./build.sh run (or ui/run_window.sh build) in a desktop session, or under a virtual"
        echo "X server: xvfb-run -a ui/run_window.sh build"
    fi
    ;;
test)
    build build
    run_tests build
    ;;
sanitize)
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DVNT_SANITIZE=address,undefined
    # A sanitized test process spends much of its start waiting on memory
    # mappings, so twice as many run side by side as there are cores.
    TEST_JOBS=$(( $(nproc) * 2 )) run_tests build-asan
    ;;
tsan)
    build build-tsan -DCMAKE_BUILD_TYPE=Debug -DVNT_SANITIZE=thread -- engine_thread_tests app_thread_tests
    run_tests build-tsan -L threads
    ;;
bench)
    build build-bench -DCMAKE_BUILD_TYPE=Release
    for b in build-bench/bin/bench_*; do "$b"; done
    ;;
package)
    # The package installs under /usr, so the library folder is lib/<multiarch>.
    build build -DCMAKE_INSTALL_PREFIX=/usr -DVNT_PACKAGE=ON
    rm -f build/package/*.deb
    (cd build && cpack)
    ;;
format)
    find . \( -path './build*' -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run --Werror
    ;;
*)
    sed -n '2,12p' "$0"
    exit 2
    ;;
esac
