#!/bin/sh
# The release as a user receives it: cmake --install and the CPack zip hold exactly the files of
# the package, a Release DLL names its symbols file, which has line information, and std32.pdb
# for Microsoft's debuggers, with functions and lines, prtcat.exe runs by itself, one prefix
# refuses the other width, and a project of the user's finds the installed package with
# find_package (or embeds the source tree with add_subdirectory, installing only the DLL),
# builds a MinGW host against std32::std32 and runs it under Wine. The README's recipes for
# MinGW-w64 and CMake are run as they are written.
# Usage: check.sh <source folder> <build folder> <build type> <version> <package name>
#        <toolchain file> <objdump>
set -eu
source=$1 build=$2 type=$3 version=$4 name=$5 toolchain=$6 objdump=$7
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d /tmp/std32-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

config=$(echo "${type:-noconfig}" | tr '[:upper:]' '[:lower:]')
expected="bin/std32.dll bin/prtcat.exe share/doc/std32/prtcat.md include/std32.h
lib/libstd32.dll.a lib/std32.def lib/std32.lib
lib/cmake/std32/std32Config.cmake lib/cmake/std32/std32ConfigVersion.cmake
lib/cmake/std32/std32Targets.cmake lib/cmake/std32/std32Targets-$config.cmake"
[ "$type" = Release ] && expected="$expected bin/std32.dll.debug bin/std32.pdb"
expected=$(echo $expected | tr ' ' '\n' | sort)

files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
same_files() {
    if [ "$(files_in "$2")" != "$expected" ]; then
        echo "$1 holds:"; files_in "$2"; echo "instead of:"; echo "$expected"
        exit 1
    fi
}

echo "== cmake --install"
cmake --install "$build" --prefix "$scratch/install" >/dev/null
same_files "the installed tree" "$scratch/install"
if [ "$type" = Release ]; then
    bin="$scratch/install/bin"
    if ! "$objdump" -h "$bin/std32.dll" | grep -q '\.gnu_debuglink' ||
        ! "$objdump" -t "$bin/std32.dll" | grep -q '^no symbols'; then
        echo "the Release DLL keeps its symbols or does not name its symbols file"
        exit 1
    fi
    if ! "$objdump" -t "$bin/std32.dll.debug" | grep -q stdGetErrno; then
        echo "std32.dll.debug lacks the symbols"
        exit 1
    fi
    # The DLL's CodeView entry names std32.pdb, with the GUID and age of the PDB beside it.
    named=$(llvm-readobj --coff-debug-directory "$bin/std32.dll" | awk '
        /PDBGUID:/ { gsub(/[()]/, ""); for (i = 0; i < 16; i++) b[i] = $(i + 2) }
        /PDBAge:/ { age = $2 }
        /PDBFileName:/ { name = $2 }
        END {
            printf "{%s%s%s%s-%s%s-%s%s-%s%s-", b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6],
                b[8], b[9]
            for (i = 10; i < 16; i++) printf "%s", b[i]
            printf "} %s %s\n", age, name
        }')
    identity=$(llvm-pdbutil dump -summary "$bin/std32.pdb" |
        awk '$1 == "GUID:" { guid = $2 } $1 == "Age:" { age = $2 } END { print guid, age }')
    if [ "$named" != "$identity std32.pdb" ]; then
        echo "std32.dll names the PDB $named; std32.pdb is $identity"
        exit 1
    fi
    # std32.pdb lists the function with a line table that begins at it.
    start=$(llvm-pdbutil dump -symbols "$bin/std32.pdb" |
        awk '/S_GPROC32 .*`stdGetErrno`/ { getline; sub(/.*addr = /, ""); sub(/,.*/, ""); print }')
    table=$(printf '%s:%08X-' "${start%%:*}" "${start#*:}")
    if [ -z "$start" ] || ! llvm-pdbutil dump -l "$bin/std32.pdb" | grep -q "$table"; then
        echo "std32.pdb lacks stdGetErrno or its line table"
        exit 1
    fi
    # The first and the last byte of an exported function resolve through std32.pdb, which
    # llvm-symbolizer finds by the DLL's CodeView entry, to the function and the line that the
    # DWARF of std32.dll.debug gives.
    rva=$(llvm-readobj --coff-exports "$bin/std32.dll" |
        awk '$1 == "Name:" && $2 == "stdGetErrno" { getline; print $2 }')
    base=$(llvm-readobj --file-headers "$bin/std32.dll" | awk '$1 == "ImageBase:" { print $2 }')
    first=$(printf '0x%x' $((rva + base)))
    last=$(llvm-dwarfdump --lookup="$first" "$bin/std32.dll.debug" |
        awk '$1 == "DW_AT_high_pc" { gsub(/[()]/, "", $2); print $2; exit }')
    for address in "$first" "$(printf '0x%x' $((last - 1)))"; do
        line=$(llvm-dwarfdump --lookup="$address" "$bin/std32.dll.debug" |
            sed -n "s/^Line info: file 'traced_io.cpp', line \([1-9][0-9]*\),.*/\1/p")
        where=$(llvm-symbolizer --obj="$bin/std32.dll" "$address")
        if [ -z "$line" ] || [ "$where" != "stdGetErrno
$source/files/traced_io.cpp:$line:0" ]; then
            echo "at $address std32.dll.debug gives line ${line:-none}, std32.pdb gives: $where"
            exit 1
        fi
    done
fi

echo "== prtcat.exe runs with nothing beside it"
mkdir "$scratch/prtcat"
cp "$scratch/install/bin/prtcat.exe" "$scratch/prtcat"
if ! "$build/wine-run" "$scratch/prtcat/prtcat.exe" --help | grep -q -- --follow; then
    echo "prtcat.exe --help does not run"
    exit 1
fi
grep -q '^## prtcat(1)' "$scratch/install/share/doc/std32/prtcat.md"

echo "== one prefix holds one width"
cmake --install "$build" --prefix "$scratch/install" >/dev/null
cp -r "$scratch/install" "$scratch/other"
version_file="$scratch/other/lib/cmake/std32/std32ConfigVersion.cmake"
# The other width's package differs from this one in its version file's pointer size.
other_size=4
grep -q 'CMAKE_SIZEOF_VOID_P STREQUAL "4"' "$version_file" && other_size=8
sed "s/CMAKE_SIZEOF_VOID_P STREQUAL \"[48]\"/CMAKE_SIZEOF_VOID_P STREQUAL \"$other_size\"/" \
    "$version_file" >"$scratch/version"
mv "$scratch/version" "$version_file"
if cmake --install "$build" --prefix "$scratch/other" >"$scratch/other.log" 2>&1 ||
    ! grep -q "install each width to a prefix" "$scratch/other.log"; then
    echo "an install over the other width's package was not refused:"
    cat "$scratch/other.log"
    exit 1
fi

echo "== cpack: $name.zip"
cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >/dev/null
mkdir "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$scratch/cpack/$name.zip")
same_files "$name.zip" "$scratch/zip/$name"
diff -r "$scratch/install" "$scratch/zip/$name"

# Builds the user's project with the options given and runs its host.
consumer() {
    folder=$1
    shift
    cmake -S "$here/consumer" -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$folder" -j 4 >/dev/null
    output=$("$build/wine-run" "$folder/consumer.exe" | tr -d '\r')
    echo "$output"
    [ "$output" = "package $version, header $version, StdLoad 1, last error 5 from the consumer" ]
}

echo "== a user's project: find_package(std32 1.0 REQUIRED)"
consumer "$scratch/found" -DCMAKE_PREFIX_PATH="$scratch/install"
echo "== a user's project: add_subdirectory(std32)"
consumer "$scratch/embedded" -DSTD32_SOURCE="$source"
cmake --install "$scratch/embedded" --prefix "$scratch/embedded-install" >/dev/null
installed=$(files_in "$scratch/embedded-install" | tr '\n' ' ')
if [ "$installed" != "bin/consumer.exe bin/std32.dll " ]; then
    echo "the embedding project installs: $installed"
    exit 1
fi

# The README's code block that follows the line beginning with $1, as it is written.
recipe() {
    awk -v start="$1" 'index($0, start) == 1 { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$source/README.md"
}
# Runs the program of a recipe in a folder of its own with only std32.dll beside it.
runs_alone() {
    mkdir "$1/alone"
    cp "$1/$2" "$scratch/install/bin/std32.dll" "$1/alone"
    output=$("$build/wine-run" "$1/alone/$(basename "$2")" 2>&1 | tr -d '\r') || true
    echo "$output"
    if [ "$output" != "program: StdLoad 1, header $version" ]; then
        echo "the program does not run with only std32.dll beside it; it imports:"
        "$objdump" -p "$1/$2" | grep 'DLL Name'
        exit 1
    fi
}
case $name in
*-win64) compiler=x86_64-w64-mingw32-g++ ;;
*) compiler=i686-w64-mingw32-g++ ;;
esac

echo "== the README's MinGW-w64 command"
mkdir "$scratch/mingw"
ln -s "$scratch/install" "$scratch/mingw/std32"
cp "$here/program.cpp" "$scratch/mingw"
command=$(recipe "With MinGW-w64" | grep "^$compiler ")
(cd "$scratch/mingw" && sh -c "$command")
runs_alone "$scratch/mingw" a.exe

echo "== the README's CMake lines"
mkdir "$scratch/recipe"
cp "$here/program.cpp" "$scratch/recipe"
{
    echo "cmake_minimum_required(VERSION 3.21)"
    echo "project(program LANGUAGES CXX)"
    echo "add_executable(program program.cpp)"
    recipe "With CMake"
} >"$scratch/recipe/CMakeLists.txt"
cmake -S "$scratch/recipe" -B "$scratch/recipe/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$scratch/install" >/dev/null
cmake --build "$scratch/recipe/build" >/dev/null
runs_alone "$scratch/recipe/build" program.exe
echo "== a project of Microsoft's compiler: find_package(std32) gives std32.lib"
cmake -S "$here/msvc_config" -B "$scratch/msvc_config" -DCMAKE_PREFIX_PATH="$scratch/install" \
    >/dev/null
