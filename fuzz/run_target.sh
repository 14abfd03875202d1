#!/bin/sh
# Runs one fuzz target: run_target.sh <target>_fuzzer <seconds> <work folder>
# Replays the target's seeds (corpus/<target>/) and regression files (regressions/<target>/),
# then fuzzes for <seconds> (0: replay only). New inputs go to <work folder>/corpus, a finding
# to <work folder>/findings/; the tree is never written. Exits non-zero on a finding.
set -u
fuzzer=$1
seconds=$2
work=$3
fuzz=$(cd "$(dirname "$0")" && pwd)
target=$(basename "$fuzzer" _fuzzer)

mkdir -p "$work/corpus" "$work/findings"
set -- "$work/corpus" "$fuzz/corpus/$target"
[ -d "$fuzz/regressions/$target" ] && set -- "$@" "$fuzz/regressions/$target"
if [ "$seconds" -gt 0 ]; then
    limit="-max_total_time=$seconds"
else
    limit="-runs=0"
fi
exec "$fuzzer" "$limit" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$@"
