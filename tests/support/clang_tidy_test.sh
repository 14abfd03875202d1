#!/bin/sh
# The naming rule of the tree's .clang-tidy, checked by clang-tidy over the library's and
# prtcat's units of one build, several at a time; any finding, or a unit clang cannot parse,
# fails the test.
# Usage: clang_tidy_test.sh <clang-tidy> <source root> <build folder> [clang-tidy option...]
set -u
tidy=$1 root=$2 build=$3
shift 3

units=$(sed -n 's/^ *"file": *"\(.*\)",*$/\1/p' "$build/compile_commands.json" |
    sed -n "s|^$root/||p" |
    grep -E '^(core|config|dialogs|files|text|protocol|image|library|os|tools/prtcat)/' | sort -u)
if [ -z "$units" ]; then
    echo "FAIL: no units of the library in $build/compile_commands.json"
    exit 1
fi
cd "$root" || exit 1
# clang counts the warnings it kept quiet in the system headers; those counts are left out.
found=$(printf '%s\n' "$units" | xargs -P 8 -n 4 "$tidy" -p "$build" --quiet "$@" 2>&1)
status=$?
printf '%s\n' "$found" | grep -Ev '^[0-9]+ warnings? generated\.$'
if [ $status -ne 0 ]; then
    echo "FAIL: clang-tidy found names outside the rule of .clang-tidy (above)"
    exit 1
fi
