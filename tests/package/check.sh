#!/bin/sh
# The release as a user receives it: cmake --install and the CPack zip hold exactly the files of
# the package, a Release DLL names its symbols file, and a project of the user's finds the
# installed package with find_package (or embeds the source tree with add_subdirectory), builds a
# MinGW host against std32::std32 and runs it under Wine.
# Usage: check.sh <source folder> <build folder> <build type> <version> <package name>
#        <toolchain file> <objdump>
set -eu
source=$1 build=$2 type=$3 version=$4 name=$5 toolchain=$6 objdump=$7
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d /tmp/std32-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

config=$(echo "${type:-noconfig}" | tr '[:upper:]' '[:lower:]')
expected="bin/std32.dll include/std32.h lib/libstd32.dll.a lib/std32.def lib/std32.lib
lib/cmake/std32/std32Config.cmake lib/cmake/std32/std32ConfigVersion.cmake
lib/cmake/std32/std32Targets.cmake lib/cmake/std32/std32Targets-$config.cmake"
[ "$type" = Release ] && expected="$expected bin/std32.dll.debug"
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
echo "== a project of Microsoft's compiler: find_package(std32) gives std32.lib"
cmake -S "$here/msvc_config" -B "$scratch/msvc_config" -DCMAKE_PREFIX_PATH="$scratch/install" \
    >/dev/null
