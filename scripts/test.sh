#!/bin/sh
# Builds both builds and runs every test: natively (also under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets briefly), then the win32 build under Wine.
# Exits non-zero on any failure.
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

win32="$build/win32"
echo "== $win32"
if std32_build "$win32" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$std32_root/cmake/mingw-i686.cmake"; then
    run_tests "$win32"
else
    failed=1
fi
std32_stop_wine "$win32"
exit $failed
