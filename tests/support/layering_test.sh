#!/bin/sh
# The direction of the layers, read from the sources: what each folder includes and which
# exported functions it calls. Every unit sees every exported name through std32.h, so the
# calls are read too: an exported function belongs to the folder that defines it, and a unit may
# include and call only what its own folder and the folders it stands on hold. <windows.h>
# appears only in os/win32/ and in Windows-only tests, benchmarks and examples.
# Usage: layering_test.sh <source root>
set -u
cd "$1" || exit 1
failed=0

# The layers, lowest first, as the README draws them: a folder stands on every folder of the
# layers below its own, and on none of its own layer but itself.
layers="os
core
config files image text
dialogs
protocol
library"

below() {
    echo "$layers" | awk -v folder="$1" '
        { for (i = 1; i <= NF; i++) if ($i == folder) { print lower; exit } lower = lower " " $0 }'
}
folders=$(echo "$layers" | tr ' ' '\n')

fail() {
    echo "FAIL: $1"
    failed=1
}

# Includes: a folder's own headers, those of the folders below it, and the public header
# (which os/, under everything, does not need).
for folder in $folders; do
    pattern="$folder/"
    [ "$folder" = os ] || pattern="$pattern|std32\\.h\""
    for lower in $(below "$folder"); do pattern="$pattern|$lower/"; done
    found=$(grep -rn '^#include "' "$folder" | grep -Ev "#include \"($pattern)" || true)
    [ -n "$found" ] && fail "$folder/ includes what lies above it or beside it:
$found"
done

# Calls: the exported names of std32.def (the journal overloads under their plain names), each
# with the folder of the unit that defines it.
exported=$(sed -n 's/^ *\([A-Za-z_][A-Za-z0-9_]*\)$/\1/p' std32.def |
    sed 's/^_Z[0-9]*\(std[A-Za-z]*\)[A-Z0-9].*/\1/' | sort -u)
owners=$(for name in $exported; do
    file=$(grep -rlE "^[A-Za-z].*[ *]$name ?\([^;]*$" --include='*.cpp' $folders | head -1)
    [ -n "$file" ] && echo "$name ${file%%/*}"
done)
[ -n "$owners" ] || fail "no exported function found in the sources"

calls=$(mktemp)
for folder in $folders; do
    allowed=" $folder $(below "$folder") "
    echo "$owners" | while read -r name owner; do
        case "$allowed" in *" $owner "*) continue ;; esac
        grep -rnE "(^|[^A-Za-z0-9_])$name *\(" --include='*.cpp' --include='*.h' "$folder" |
            sed "s|\$| calls $name of $owner/|"
    done
done >"$calls"
[ -s "$calls" ] && fail "calls that run upward or sideways:
$(cat "$calls")"
rm -f "$calls"

found=$(grep -rln '<windows\.h>' --include='*.cpp' --include='*.h' . |
    grep -Ev '^\./(os/win32|tests|bench|examples)/|^\./build' || true)
[ -n "$found" ] && fail "<windows.h> outside os/win32/: $found"

[ "$failed" -eq 0 ] && echo "the layers include and call downwards only"
exit "$failed"
