#!/usr/bin/env bash
# Checks a built Debian package: lintian with no errors and no warnings, the
# desktop entries, AppStream metadata and polkit actions it holds, then
# installs it, runs the command-line program and the window (offscreen,
# stopped with SIGTERM) from /usr/bin as a user who is not root, and purges
# it again, leaving no file behind under /usr.
#
#   packaging/check.sh PACKAGE.deb
#
# Installing needs root (or sudo). The user vnt561-check is created for the
# run when missing, and removed again.
set -euo pipefail

deb=$(realpath "${1:?usage: packaging/check.sh PACKAGE.deb}")
package=$(dpkg-deb --field "$deb" Package)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
work=$(mktemp -d "${TMPDIR:-/tmp}/vnt561-check.XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

step() { printf '\n== %s\n' "$*"; }

step "lintian"
lintian --fail-on error,warning --display-info --pedantic "$deb"

step "desktop entries and AppStream metadata"
dpkg-deb --extract "$deb" "$work/contents"
shopt -s nullglob
desktop_files=("$work"/contents/usr/share/applications/*.desktop)
metainfo_files=("$work"/contents/usr/share/metainfo/*.metainfo.xml)
shopt -u nullglob
if [ ${#desktop_files[@]} -eq 0 ] || [ ${#metainfo_files[@]} -eq 0 ]; then
    echo "the package holds no desktop entry or no AppStream metadata" >&2
    exit 1
fi
for f in "${desktop_files[@]}"; do
    desktop-file-validate "$f"
    echo "$(basename "$f"): valid"
done
appstreamcli validate --no-net --pedantic "${metainfo_files[@]}"

step "polkit actions"
for f in "$work"/contents/usr/share/polkit-1/actions/*.policy; do
    xmllint --noout --dtdvalid /usr/share/polkit-1/policyconfig-1.dtd "$f"
    program=$(xmllint --xpath 'string(//annotate[@key="org.freedesktop.policykit.exec.path"])' "$f")
    if [ -n "$program" ] && [ ! -x "$work/contents$program" ]; then
        echo "$(basename "$f") names $program, which the package does not hold" >&2
        exit 1
    fi
    echo "$(basename "$f"): valid"
done

step "install"
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    "${sudo[@]}" dpkg --purge "$package"
fi
find /usr -xdev | sort >"$work/usr-before"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb"

step "run as a user who is not root"
user=vnt561-check
created_user=false
if ! id "$user" >/dev/null 2>&1; then
    "${sudo[@]}" useradd --create-home --shell /bin/bash "$user"
    created_user=true
fi
home=$(getent passwd "$user" | cut -d: -f6)
# A fresh start: the program copies the read-only installed data tree to the
# user's data folder at its first run.
"${sudo[@]}" rm -rf "$home/.local/share/vnt561"
# Runs a command as the user; fails when it fails or when the simulator
# complains (it names a chip it cannot find in its data tree, for one).
as_user() {
    local status=0
    (cd "$work" && "${sudo[@]}" runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@") \
        2>"$work/stderr" || status=$?
    cat "$work/stderr" >&2
    if [ $status -ne 0 ]; then
        echo "failed ($status): $*" >&2
        exit 1
    fi
    if grep -q '^vnt561sim:' "$work/stderr"; then
        echo "the simulator could not use its installed data: $*" >&2
        exit 1
    fi
}
as_user /usr/bin/vnt561-cli --sim devices W25Q64
as_user VNT561_SIM_CHIP=W25Q64JV /usr/bin/vnt561-cli --sim --device W25Q64JV read-id
database=$home/.local/share/vnt561/device/vanto32.dev
test -f "$database"
# The window, offscreen: SIGTERM after 2 s must close it as the operator's
# close does (the device database written back, exit status 0) within 2 s;
# a window still open then is killed and fails the check.
"${sudo[@]}" touch -d 2000-01-01 "$database"
as_user QT_QPA_PLATFORM=offscreen timeout --preserve-status --kill-after=2 2 /usr/bin/vnt561
if [ -z "$("${sudo[@]}" find "$database" -newermt 2001-01-01)" ]; then
    echo "vnt561 did not write its device database back when stopped with SIGTERM" >&2
    exit 1
fi
echo "vnt561 closed on SIGTERM, wrote its settings back and exited 0"
if $created_user; then
    "${sudo[@]}" userdel --remove "$user" 2>/dev/null
fi

step "purge"
"${sudo[@]}" dpkg --purge "$package"
find /usr -xdev | sort >"$work/usr-after"
if ! diff "$work/usr-before" "$work/usr-after"; then
    echo "purging $package left the files above under /usr (> left, < gone)" >&2
    exit 1
fi
echo "$package purged; /usr is as before the installation"
