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
    echo "FAIL: $*" >&2
    failed=1
}

"$objdump" -p "$dll" >"$work/headers" || exit 1
sed -n 's/^[[:space:]]*DLL Name: //p' "$work/headers" >"$work/imports"
while read -r name; do
    case $(echo "$name" | tr 'A-Z' 'a-z') in
    kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | msvcrt.dll | ws2_32.dll) ;;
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

# Compiles a source with the header by clang for the target and lists the names it imports.
# The header imports every function (__declspec(dllimport)): each is referenced as "__imp_" and
# its name, with no thunk.
imports_of() {
    clang --target="$target" -ffreestanding -I"$include" -c "$1" -o "$1.obj" || {
        fail "clang could not compile $1 with the header for $target"
        return 1
    }
    llvm-nm --undefined-only --format=just-symbols "$1.obj" >"$1.referenced"
    grep -v '^__imp_' "$1.referenced" >"$1.thunked" &&
        fail "called through a thunk, not imported: $(tr '\n' ' ' <"$1.thunked")"
    sed 's/^__imp_//' "$1.referenced"
}

cat >"$work/overloads.cpp" <<'SOURCE'
#include "std32.h"
void callEveryOverload(tagStdPrtEvent* event, char*& arguments) {
    stdPrt(event, 1);
    stdPrt(event, arguments);
    stdSysPrt(1L, 2);
    stdSysPrt(1L, arguments);
}
SOURCE
if imports_of "$work/overloads.cpp" >"$work/msvc"; then
    [ "$(wc -l <"$work/msvc")" -eq 4 ] || fail "clang did not name four overloads: $(cat "$work/msvc")"
    while read -r name; do
        grep -qxF "$name" "$work/exported" || fail "no export $name, which $target imports"
    done <"$work/msvc"
fi
printf '#include "std32.h"\nint callPlainFunctions(void) { return StdLoad() + stdGetErrno(); }\n' \
    >"$work/plain.c"
imports_of "$work/plain.c" >/dev/null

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
