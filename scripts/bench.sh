#!/bin/sh
# Builds the benchmarks in Release and prints one table of every ratio they measure: natively
# (build/bench), for the 32-bit DLL under Wine (build/win32, the platform-neutral benchmarks
# built as Windows programs too) and for the 64-bit DLL (build/win64), each ratio with its goal
# and whether it holds. Each program times the library and its peer taking turns in one
# process; a ratio is the median of the rounds, shown with the lowest and the highest round.
#
#   sh scripts/bench.sh [native] [win32] [win64]     the builds to measure, all when none is named
#   STD32_BENCH_ROUNDS=N                             rounds per ratio (default 3, at least 3)
#
# Every program's whole output, the journal's cost of each step among it, is kept in
# build/bench-results/. Exits non-zero when a goal is missed or a program fails. Not part of the
# test command: timings say nothing on a loaded machine.
set -u
std32_root=$(cd "$(dirname "$0")/.." && pwd)
. "$std32_root/scripts/setup.sh"
std32_setup

build="$std32_root/build"
rounds=${STD32_BENCH_ROUNDS:-3}
results="$build/bench-results"
table="$results/table.tsv"
mkdir -p "$results"
: >"$table"
failed=0
neutral="bit_runs layout text heap_sort"

# measure <build name> <folder> <programs> <runner...>: runs each program, keeps its ratio lines.
measure() {
    name=$1 folder=$2 programs=$3
    shift 3
    for program in $programs; do
        echo "== $name $program" >&2
        output="$results/$name-$program.txt"
        suffix=""
        [ "$name" != native ] && suffix=.exe
        if ! "$@" "$folder/bin/${program}_bench$suffix" --rounds "$rounds" >"$output" 2>&1 ||
            ! grep -q '^ratio' "$output"; then
            echo "$name $program failed:" >&2
            tail -5 "$output" >&2
            failed=1
        fi
        grep '^ratio' "$output" | sed "s/^ratio/$name/" >>"$table"
    done
}

# build <folder> <cmake options...>: configures and builds the benchmarks and what they need.
build_benchmarks() {
    folder=$1
    shift
    cmake -S "$std32_root" -B "$folder" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null &&
        cmake --build "$folder" -j "$(std32_jobs)" --target benchmarks >/dev/null
}

for name in ${*:-native win32 win64}; do
    case $name in
    native)
        if build_benchmarks "$build/bench"; then
            measure native "$build/bench" "$neutral prtcat"
        else
            echo "native: build failed" >&2
            failed=1
        fi
        ;;
    win32 | win64)
        toolchain=mingw-i686
        [ "$name" = win64 ] && toolchain=mingw-x86_64
        folder="$build/$name"
        if build_benchmarks "$folder" -DCMAKE_TOOLCHAIN_FILE="$std32_root/cmake/$toolchain.cmake"; then
            measure "$name" "$folder" "$neutral journal file_search" "$folder/wine-run"
        else
            echo "$name: build failed" >&2
            failed=1
        fi
        std32_stop_wine "$folder"
        ;;
    *)
        echo "unknown build: $name (native, win32 or win64)" >&2
        exit 2
        ;;
    esac
done

echo
awk -F '\t' '
    BEGIN { printf "%-7s %-12s %-72s %7s  %-12s %-20s %s\n", "build", "benchmark", "ratio",
            "median", "rounds", "goal", "holds" }
    { printf "%-7s %-12s %-72s %7s  %-12s %-20s %s\n", $1, $2, $3, $4, $5, $6, $7
      if ($7 == "NO") missed++ }
    END { if (missed) printf "\n%d goal(s) missed\n", missed; exit missed > 0 }' "$table" ||
    failed=1
for costs in "$results"/*-journal.txt; do
    [ -f "$costs" ] && sed -n "s/^cost, /$(basename "$costs" -journal.txt) journal, /p" "$costs"
done
exit $failed
