#!/bin/sh
# Draws the main window in English and in Chinese under a virtual X server
# and saves the pictures the README shows, next to this script; then every
# dialog, through each `*_shots` program of the build, into BUILD_DIR/screenshots.
#   ui/screenshots/make_screenshots.sh [BUILD_DIR]
# Needs xvfb-run (Debian package xvfb) and fonts-wqy-microhei for Chinese.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}

command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: apt-get install xvfb" >&2; exit 1; }
cmake --build "$build" -j2 >/dev/null

# A private copy of the data tree, so the pictures never touch saved settings.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cp -r "$build/share/vnt561/." "$data"

for language in en cn; do
    chinese=""
    [ "$language" = cn ] && chinese=--chinese
    VNT561_APP_DIR="$data" xvfb-run -a -s "-screen 0 1280x800x24" \
        "$build/bin/vnt561" --screenshot "$here/main_window_$language.png" $chinese
    ls "$here"/main_window_"$language"*.png
done

mkdir -p "$build/screenshots"
for shots in "$build"/bin/*_shots; do
    VNT561_APP_DIR="$data" xvfb-run -a -s "-screen 0 1280x800x24" "$shots" "$build/screenshots"
done
ls "$build/screenshots"
