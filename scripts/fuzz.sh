#!/bin/sh
# Builds the fuzz targets (build/fuzz) and fuzzes every one of them for the given seconds
# (default 180), side by side, each starting from its seeds and regression files. Says which
# targets found something; their findings and logs are in build/fuzz/fuzz/work/<target>/.
# Exits non-zero when any target found a fault that is not already known (fuzz/known/).
set -u
seconds=${1:-180}
std32_root=$(cd "$(dirname "$0")/.." && pwd)
. "$std32_root/scripts/setup.sh"
std32_setup

build="$std32_root/build/fuzz"
std32_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTD32_FUZZ=ON || exit 1

echo "Fuzzing every target for $seconds s"
for fuzzer in "$build"/bin/*_fuzzer; do
    target=$(basename "$fuzzer" _fuzzer)
    work="$build/fuzz/work/$target"
    mkdir -p "$work"
    (sh "$std32_root/fuzz/run_target.sh" "$fuzzer" "$seconds" "$work" >"$work/log" 2>&1
     echo $? >"$work/result") &
done
wait

new=0
for fuzzer in "$build"/bin/*_fuzzer; do
    target=$(basename "$fuzzer" _fuzzer)
    work="$build/fuzz/work/$target"
    if [ "$(cat "$work/result")" = 0 ]; then
        echo "ok       $target"
    elif [ -n "$(ls "$std32_root/fuzz/known/$target" 2>/dev/null)" ]; then
        echo "crashed  $target (a known open fault, fuzz/known/README.md): $work/findings/"
    else
        echo "CRASHED  $target: $work/findings/, log $work/log"
        new=1
    fi
done
exit $new
