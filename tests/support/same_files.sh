#!/bin/sh
# Compares the files that the scenario test (tests/scenario_test.cpp) left in two builds: the
# same names, and the same bytes. Journal records carry the time they were written, which two
# runs cannot share: that field alone is masked before the comparison.
# Usage: same_files.sh <build> <build>, e.g. build/win32 build/win64
set -u
first=$1/scenario second=$2/scenario
for folder in "$first" "$second"; do
    [ -d "$folder" ] || { echo "FAIL: no $folder: the scenario test did not run there"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$first" && find . -type f | sort) >"$work/first"
(cd "$second" && find . -type f | sort) >"$work/second"
if ! cmp -s "$work/first" "$work/second"; then
    echo "FAIL: the builds left different files (< $first only, > $second only):"
    diff "$work/first" "$work/second" | grep '^[<>]'
    exit 1
fi

comparable() {
    case $1 in
    *.prt) LC_ALL=C sed 's/\tST=[0-9][0-9]:[0-9][0-9]:[0-9][0-9] [0-9][0-9]\.[0-9][0-9]\.[0-9]\{4\}\t/\tST=<time>\t/g' "$1" ;;
    *) cat "$1" ;;
    esac
}

failed=0
while read -r file; do
    comparable "$first/$file" >"$work/a"
    comparable "$second/$file" >"$work/b"
    if ! cmp "$work/a" "$work/b"; then
        echo "FAIL: $file differs"
        failed=1
    fi
done <"$work/first"
[ "$failed" -eq 0 ] && echo "same files from $1 and $2: $(wc -l <"$work/first") files, byte for byte"
exit $failed
