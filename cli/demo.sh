#!/usr/bin/env bash
# Demonstrates vnt561-cli on the simulated programmer: selects a W25Q64JV,
# erases it, programs an 8 MiB random image, verifies it, reads it back and
# compares, then runs the automatic sequence with the same image.
#
#   cli/demo.sh BUILD_DIR
#
# Works on copies in a temporary folder; the build tree is left as it was.
set -euo pipefail

build=$(realpath "${1:?usage: cli/demo.sh BUILD_DIR}")
cli="$build/bin/vnt561-cli"
data="$build/share/vnt561"
if [[ ! -x "$cli" || ! -f "$data/device/vanto32.dev" ]]; then
    echo "demo.sh: $cli or its data tree is missing; build the project first" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vnt561-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A private copy of the data tree (the database also stores the settings)
# and a simulated programmer whose chip survives from one run to the next.
cp -r "$data" "$work/app"
mkdir "$work/sim-state"
export VNT561_APP_DIR="$work/app"
export VNT561_SIM_STATE="$work/sim-state"
export VNT561_SIM_CHIP=W25Q64JV
unset VNT561_LIBUSB VNT561_SIM_FAULTS VNT561_SIM_TRACE VNT561_SIM_VERSION VNT561_SIM_TIMING

cd "$work"
image=image.bin
readback=readback.bin
head -c 8388608 /dev/urandom >"$image"

if [[ -t 1 ]]; then
    step() { printf '\n\033[1m== %s\033[0m\n' "$*"; }
else
    step() { printf '\n== %s\n' "$*"; }
fi
run() {
    printf '$ vnt561-cli %s\n' "$*"
    "$cli" "$@"
}
digest() { sha256sum "$1" | cut -c1-16; }

step "Search the device database (no programmer needed)"
run devices W25Q64J

step "Select W25Q64JV and show the programmer"
run --sim --device W25Q64JV info

step "Erase the chip"
run --sim erase

step "Program an 8 MiB random image (sha256 $(digest "$image")...)"
run --sim program "$image"

step "Verify the chip against the image"
run --sim verify "$image"

step "Read the chip back into a file"
run --sim read "$readback"

step "Compare the read-back file with the image"
# The chip's image is the 8 MiB array followed by its 768 bytes of security
# registers, hence the loader's size note above and the longer read-back file.
main_size=$(stat -c %s "$image")
head -c "$main_size" "$readback" >readback-main.bin
if cmp -s "$image" readback-main.bin; then
    echo "read back $(stat -c %s "$readback") bytes: the first $main_size are identical to the image" \
        "(sha256 $(digest readback-main.bin)...), the rest are the security registers"
else
    echo "demo.sh: the read-back file differs from the image" >&2
    exit 1
fi

step "A changed image must fail verification (exit status 1)"
cp "$image" changed.bin
offset=4660
byte=$(od -An -tu1 -j "$offset" -N1 "$image")
printf "\\x$(printf %02x $((255 - byte)))" | dd of=changed.bin bs=1 seek="$offset" conv=notrunc status=none
echo "(byte $offset inverted)"
if run --sim verify changed.bin; then
    echo "demo.sh: verification passed on a changed image" >&2
    exit 1
fi
echo "failed as it should (exit status 1)"

step "Automatic sequence with the same image (the chip's default steps, ID and pin checks)"
run --sim auto "$image"

printf '\nDemonstration complete.\n'
