#!/usr/bin/env bash
# Completes vnt561-cli command lines with the bash completion and checks the
# candidates offered.
#
#   completion_test.sh COMPLETION_FILE BIN_DIR DATA_DIR
set -uo pipefail

completion=$1 bin_dir=$2 data_dir=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/vnt561-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$data_dir" "$work/app"
touch "$work/image.bin" "$work/image.hex"
mkdir "$work/folder"
export VNT561_APP_DIR=$work/app PATH=$bin_dir:$PATH
cd "$work" || exit 1

source /usr/share/bash-completion/bash_completion
source "$completion"

failures=0

# complete LINE: the candidates for the end of LINE, one line, sorted.
complete_line()
{
    COMP_LINE=$1 COMP_POINT=${#1}
    # Words split at spaces that no backslash escapes, as bash splits them.
    local escaped=$'\x1f'
    read -ra COMP_WORDS <<<"${1//\\ /$escaped}"
    COMP_WORDS=("${COMP_WORDS[@]//$escaped/\\ }")
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vnt561_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

# expect LINE CANDIDATES: the candidates are exactly these.
expect()
{
    local got
    got=$(complete_line "$1")
    if [[ $got != "$2" ]]; then
        echo "FAIL: '$1' completed to '$got', expected '$2'"
        failures=$((failures + 1))
    fi
}

# expect_some LINE WORD...: the candidates include these words.
expect_some()
{
    local got word
    got=" $(complete_line "$1") "
    for word in "${@:2}"; do
        if [[ $got != *" $word "* ]]; then
            echo "FAIL: '$1' completed to '$got', which lacks '$word'"
            failures=$((failures + 1))
        fi
    done
}

# Commands and options come from the program's help.
expect_some "vnt561-cli " devices program verify read-id offline-check
expect "vnt561-cli read-s" "read-secreg"
expect_some "vnt561-cli --" --device --sim --app-dir --on-id-mismatch --help --version
expect "vnt561-cli --sim --on-p" "--on-pins"
# Option values: choices, devices, folders and files.
expect "vnt561-cli --lang " "en zh"
expect "vnt561-cli --update=" "no yes"
expect "vnt561-cli --on-id-mismatch s" "save skip"
expect "vnt561-cli --device W25Q64JV-" "W25Q64JV-IM"
expect "vnt561-cli --device=w25q64jv-" "W25Q64JV-IM"
expect_some "vnt561-cli --device W25Q64J" W25Q64JV W25Q64JW
expect "vnt561-cli --device AT93C46\\ X1" "AT93C46\\ X16"
expect "vnt561-cli --app-dir fo" "folder"
expect "vnt561-cli --libusb ima" "image.bin image.hex"
expect "vnt561-cli --project ima" "image.bin image.hex"
expect "vnt561-cli --image=ima" "image.bin image.hex"
# Programmer IDs from the programmers attached through the library chosen.
VNT561_SIM_PROGRAMMERS=3 expect "vnt561-cli --sim --programmer 1-1." "1-1.1 1-1.2 1-1.3"
VNT561_SIM_PROGRAMMERS=2 expect "vnt561-cli --sim --programmer=" "1-1.1 1-1.2"
VNT561_SIM_PROGRAMMERS=3 expect "vnt561-cli --sim --programmers 1-1.1,1-1.3,1-1." "1-1.1,1-1.3,1-1.1 1-1.1,1-1.3,1-1.2 1-1.1,1-1.3,1-1.3"
# A gang takes a chip command, then that command's files.
expect "vnt561-cli gang read-s" "read-secreg"
expect "vnt561-cli gang verify image.h" "image.hex"
# Files only where the command takes one.
expect "vnt561-cli --sim --device W25Q64JV program image.h" "image.hex"
expect "vnt561-cli --sim erase " ""
expect "vnt561-cli --device W25Q64JV save-project image.b" "image.bin"
expect "vnt561-cli --sim --device W25Q64JV ima" ""

[[ $failures -eq 0 ]] && echo "all completions as expected"
exit $((failures > 0))
