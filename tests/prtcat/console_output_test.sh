#!/bin/sh
# prtcat.exe on a console (a terminal that Wine's console shows): Cyrillic is written as wide
# characters and so reaches the terminal as the letters, whatever the console's code page; the
# same output redirected to a file stays UTF-8.
# Usage: console_output_test.sh <build>/wine-run <prtcat.exe>
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# "Привет" in code page 1251, and in UTF-8.
printf '#00000\tEvn=002\t\t\317\360\350\342\345\362\r\n' >"$work/ru.prt"
expected=$(printf '\320\237\321\200\320\270\320\262\320\265\321\202')
failed=0
export LC_ALL=ru_RU.UTF-8
script -qec "sh '$1' '$2' 'Z:$work/ru.prt'" /dev/null >"$work/console" 2>&1 </dev/null
if ! grep -q "$expected" "$work/console"; then
    echo "FAIL: the console does not show the Cyrillic letters:"
    od -c "$work/console" | head -20
    failed=1
fi
sh "$1" "$2" "Z:$work/ru.prt" >"$work/file" 2>&1
if ! grep -q "$expected" "$work/file"; then
    echo "FAIL: redirected output is not UTF-8:"
    od -c "$work/file" | head -20
    failed=1
fi
[ "$failed" -eq 0 ] && echo "the console shows Cyrillic; redirected output is UTF-8"
exit "$failed"
