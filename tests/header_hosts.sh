#!/bin/sh
# Compiles a host's unit (header_hosts.c) against the public header as integrators do: MinGW's
# GCC and clang in MSVC mode, each for both pointer sizes, as C and C++ in the oldest and a
# current standard, with struct packing of 1, 2 and 4 set by #pragma pack or by the compiler's
# option, and with every warning an error. Prints each failing compile.
# Usage: header_hosts.sh <source folder>
set -u
source=$1
failures=0

compile() {
    if ! output=$("$@" -Wall -Wextra -Werror -Wundef -pedantic -I"$source/include" \
        -fsyntax-only "$source/tests/header_hosts.c" 2>&1); then
        echo "FAILED: $*"
        echo "$output" | head -5
        failures=$((failures + 1))
    fi
}

for machine in i686 x86_64; do
    for compiler in "$machine-w64-mingw32-gcc-posix" \
        "clang --target=$machine-pc-windows-msvc -ffreestanding"; do
        for language in "-x c -std=c89" "-x c -std=c11" "-x c++ -std=c++98" "-x c++ -std=c++17"; do
            # The word lists are meant to split.
            # shellcheck disable=SC2086
            {
                compile $compiler $language -DHOST_PACK=0 -DHOST_PACK_OPTION=0
                for pack in 1 2 4; do
                    compile $compiler $language -DHOST_PACK=$pack -DHOST_PACK_OPTION=0
                    compile $compiler $language -fpack-struct=$pack -DHOST_PACK=0 \
                        -DHOST_PACK_OPTION=$pack
                done
            }
        done
    done
done
echo "$failures failed compiles"
[ "$failures" = 0 ]
