#!/bin/sh
# Builds std32.dll and the demo host, runs the demo under Wine in a fresh suite folder (the
# program's folder with CONFIG beside it) and shows what it printed, its journal as prtcat renders
# it, and the files it wrote.
set -eu
std32_root=$(cd "$(dirname "$0")/.." && pwd)
. "$std32_root/scripts/setup.sh"
std32_setup

win32="$std32_root/build/win32"
std32_build "$win32" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$std32_root/cmake/mingw-i686.cmake"

suite=$(mktemp -d /tmp/std32-demo.XXXXXX)
mkdir -p "$suite/PROGRAM/tmp" "$suite/CONFIG"
cp "$win32/bin/std32_demo.exe" "$suite/PROGRAM/scan.exe"
cp "$win32/bin/std32.dll" "$suite/PROGRAM/"

echo "== scan.exe in $suite/PROGRAM"
status=0
(cd "$suite" && "$win32/wine-run" PROGRAM/scan.exe) || status=$?

echo "== the shared journal as prtcat renders it, with the event-type table"
(cd "$suite" && "$win32/wine-run" "$win32/bin/prtcat.exe" --events CONFIG/events.txt \
    PROGRAM/all.prt) || status=$?
std32_stop_wine "$win32"

echo "== files the demo wrote (texts shown in UTF-8)"
find "$suite" -type f ! -name '*.exe' ! -name '*.dll' | sort | while read -r file; do
    echo "-- ${file#$suite/}"
    iconv -f CP1251 -t UTF-8 "$file" | tr -d '\r'
    echo
done
exit $status
