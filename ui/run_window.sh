#!/usr/bin/env bash
# Starts the window on the simulated programmer with a W25Q64JV in the
# socket. The data tree and the chip contents live in BUILD_DIR/run-window,
# so settings and the chip survive from one start to the next.
#
#   ui/run_window.sh BUILD_DIR
set -euo pipefail

build=$(realpath "${1:?usage: ui/run_window.sh BUILD_DIR}")
window="$build/bin/vnt561"
data="$build/share/vnt561"
if [[ ! -x "$window" || ! -f "$data/device/vanto32.dev" ]]; then
    echo "run_window.sh: $window or its data tree is missing; build the project first" >&2
    exit 1
fi

place="$build/run-window"
if [[ ! -d "$place/app" ]]; then
    mkdir -p "$place/sim-state"
    cp -r "$data" "$place/app"
fi
export VNT561_APP_DIR="$place/app"
export VNT561_SIM_STATE="$place/sim-state"
export VNT561_SIM_CHIP="${VNT561_SIM_CHIP:-W25Q64JV}"
unset VNT561_LIBUSB
echo "Chip contents and settings: $place"
exec "$window" --sim
