#!/bin/sh
# Builds every build and runs every test: natively (also under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets briefly), then the win32 and the win64 build
# under Wine, and compares the files that the two DLLs wrote in the same scenario. Exits non-zero
# on any failure.
set -u
std32_root=$(cd "$(dirname "$0")/.." && pwd)
. "$std32_root/scripts/setup.sh"
std32_setup

build="$std32_root/build"
failed=0
run_tests() {
    (cd "$1" && ctest --output-on-failure -j "$(std32_jobs)" --timeout 300) || failed=1
}

# The fuzz build's tests replay every fuzz target's seeds and regressions and fuzz each briefly.
for config in "native -DCMAKE_BUILD_TYPE=Debug" "native-asan -DCMAKE_BUILD_TYPE=Debug -DSTD32_SANITIZE=ON" \
    "fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTD32_FUZZ=ON"; do
    set -- $config
    folder="$build/$1"
    shift
    echo "== $folder"
    if std32_build "$folder" "$@"; then run_tests "$folder"; else failed=1; fi
done

for config in "win32 mingw-i686" "win64 mingw-x86_64"; do
    set -- $config
    folder="$build/$1"
    echo "== $folder"
    if std32_build "$folder" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$std32_root/cmake/$2.cmake"; then
        run_tests "$folder"
    else
        failed=1
    fi
    std32_stop_wine "$folder"
done

# Both DLLs ran the same scenario in their builds' tests; the files must not differ.
echo "== the same files from win32 and win64"
sh "$std32_root/tests/support/same_files.sh" "$build/win32" "$build/win64" || failed=1
exit $failed
