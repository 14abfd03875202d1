#!/bin/sh
# A program whose executable path has 260 characters or more: the home directory is empty, the
# console says "STD: GetModuleFileName failed" and StdLoad returns 0; at 259 characters all
# works. Windows programs cannot start a program of such a path, so it is started from here, by
# its Unix path, which Wine shows as "Z:" and the path with backslashes.
# Usage: long_program_path_test.sh <build>/wine-run <host program> <std32.dll>
set -u
wine_run=$1 host=$2 dll=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
# Makes a folder below $work whose "Z:...\scan.exe" path has exactly $1 characters.
deep_folder() {
    folder=$work/$1
    while [ $((2 + ${#folder} + 9)) -lt "$1" ]; do
        room=$(($1 - 2 - ${#folder} - 9 - 1))
        [ "$room" -gt 100 ] && room=100
        folder=$folder/$(printf "%${room}s" '' | tr ' ' d)
    done
    mkdir -p "$folder"
    echo "$folder"
}

check() {
    length=$1 loaded=$2
    folder=$(deep_folder "$length")
    dos_folder=Z:$(echo "$folder" | tr / '\\')
    if [ $((${#dos_folder} + 9)) -ne "$length" ]; then
        echo "FAIL ($length): the folder made has the wrong length: $dos_folder"
        failed=1
        return
    fi
    cp "$host" "$folder/scan.exe" && cp "$dll" "$folder/std32.dll" || exit 1
    log=$work/console-$length.log
    if ! sh "$wine_run" "$folder/scan.exe" consolefile "Z:$(echo "$log" | tr / '\\')" load home current gohome current unload \
        >"$work/out" 2>&1; then
        echo "FAIL ($length): the host did not run:"
        cat "$work/out"
        failed=1
        return
    fi
    home=$dos_folder
    [ "$loaded" = 1 ] || home=
    # Going home gives 0 without a home, and the current directory stays where it was.
    before=$(tr -d '\r' <"$work/out" | grep '^current=' | head -n 1)
    expected=$(printf 'StdLoad=%s\nhome=%s\n%s\ngohome=%s\n%s' "$loaded" "$home" "$before" \
        "$loaded" "$before")
    if [ "$(tr -d '\r' <"$work/out")" != "$expected" ]; then
        echo "FAIL ($length): expected"
        printf '%s\n' "$expected"
        echo "got"
        cat "$work/out"
        failed=1
    fi
    # Each request of the home tries again, and says so again.
    if [ "$loaded" = 1 ] && [ -s "$log" ]; then
        echo "FAIL ($length): the console wrote:"
        cat "$log"
        failed=1
    elif [ "$loaded" = 0 ] && ! tr -d '\r' <"$log" | grep -qx 'STD: GetModuleFileName failed'; then
        echo "FAIL ($length): the console does not say that the path could not be had:"
        cat "$log"
        failed=1
    fi
}

check 259 1
check 260 0
check 300 0
exit $failed
