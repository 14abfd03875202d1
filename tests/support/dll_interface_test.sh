#!/bin/sh
# What a host sees of std32.dll without running it: the DLL imports only Windows' own DLLs; it
# exports every name of the export list and nothing else; the journal overloads are exported
# under the names that an MSVC-style compiler for the target gives them (clang in MSVC mode,
# compiling the header); std32.lib offers every export to MSVC-style links of the target.
# Usage: dll_interface_test.sh <std32.dll> <std32.lib> <export list> <include dir> <objdump>
#        <clang target>, e.g. x86_64-pc-windows-msvc
set -u
dll=$1 lib=$2 def=$3 include=$4 objdump=$5 target=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

"$objdump" -p "$dll" >"$work/headers" || exit 1
sed -n 's/^[[:space:]]*DLL Name: //p' "$work/headers" >"$work/imports"
while read -r name; do
    case $(echo "$name" | tr 'A-Z' 'a-z') in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | msvcrt.dll) ;;
    *) fail "imports $name, which is not a Windows system DLL" ;;
    esac
done <"$work/imports"

# The export list's names: the first word of each line after EXPORTS, quotes removed.
sed -e '1,/^EXPORTS/d' -e 's/;.*//' "$def" | awk 'NF { gsub(/"/, "", $1); print $1 }' |
    sort >"$work/listed"
sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' "$work/headers" |
    sort >"$work/exported"
[ -s "$work/listed" ] || fail "no names found in $def"
if ! cmp -s "$work/listed" "$work/exported"; then
    fail "the exports differ from the export list (< listed only, > exported only):"
    diff "$work/listed" "$work/exported" | grep '^[<>]'
fi

cat >"$work/overloads.cpp" <<'SOURCE'
#include "std32.h"
void callEveryOverload(tagStdPrtEvent* event, char*& arguments) {
    stdPrt(event, 1);
    stdPrt(event, arguments);
    stdSysPrt(1L, 2);
    stdSysPrt(1L, arguments);
}
SOURCE
if clang --target="$target" -ffreestanding -std=c++17 -I"$include" -c "$work/overloads.cpp" \
    -o "$work/overloads.obj"; then
    # The header imports them (__declspec(dllimport)): each is referenced as "__imp_" and its
    # name, with no thunk.
    llvm-nm --undefined-only --format=just-symbols "$work/overloads.obj" >"$work/referenced"
    grep -v '^__imp_' "$work/referenced" >"$work/thunked" &&
        fail "called through a thunk, not imported: $(cat "$work/thunked")"
    sed 's/^__imp_//' "$work/referenced" >"$work/msvc"
    [ "$(wc -l <"$work/msvc")" -eq 4 ] || fail "clang did not name four overloads: $(cat "$work/msvc")"
    while read -r name; do
        grep -qxF "$name" "$work/exported" || fail "no export $name, which $target imports"
    done <"$work/msvc"
else
    fail "clang could not compile the header for $target"
fi

# An x86 import library prefixes the C names with an underscore; MSVC names and x64 take none.
llvm-nm --format=just-symbols "$lib" >"$work/lib" || fail "cannot read $lib"
while read -r name; do
    case $target:$name in
    i686-*:[!?]*) symbol=__imp__$name ;;
    *) symbol=__imp_$name ;;
    esac
    grep -qxF "$symbol" "$work/lib" || fail "$lib lacks $symbol"
done <"$work/listed"

[ "$failed" -eq 0 ] && echo "$(wc -l <"$work/exported") exports as listed, imports: $(tr '\n' ' ' <"$work/imports")"
exit $failed
