// Compression of the typical layout block (one rectangle: a few dozen bytes of corners, the
// rest zeros) against a plain scan of the same 12 028 bytes with memchr, measured in one run.
// The goal: compression at most 3 times as slow as the scan.
#include "image/layout_compressor.h"
#include "image/layout_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

namespace layout = std32::layout;

const layout::BlockStructure kTypicalBlock = layout::blockStructure({10, 20, 30, 40});

void compressTypicalBlock(benchmark::State& state) {
    std::vector<std::uint8_t> out(layout::compressedCapacity(kTypicalBlock.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            layout::compressInto(kTypicalBlock.data(), kTypicalBlock.size(), out.data()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(compressTypicalBlock)->Repetitions(7);

// A byte that is not in the block, so the scan reads all of it.
void scanTypicalBlock(benchmark::State& state) {
    const std::uint8_t* block = kTypicalBlock.data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(block);
        benchmark::DoNotOptimize(std::memchr(block, 0xA5, kTypicalBlock.size()));
    }
}
BENCHMARK(scanTypicalBlock)->Repetitions(7);

// Keeps the fastest repetition of every benchmark for the ratio printed at the end: the
// fastest is the one least disturbed by whatever else the machine was doing.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            double& fastest = nanoseconds[run.run_name.function_name];
            double time = run.GetAdjustedRealTime();
            fastest = fastest == 0 ? time : std::min(fastest, time);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double compress = reporter.nanoseconds["compressTypicalBlock"];
    double scan = reporter.nanoseconds["scanTypicalBlock"];
    if (compress > 0 && scan > 0) {
        double ratio = compress / scan;
        std::printf("compression / memchr scan of the typical block: %.2f (goal: at most 3)%s\n",
                    ratio, ratio <= 3 ? "" : "  GOAL MISSED");
    }
#ifndef __OPTIMIZE__
    std::printf("unoptimised build: judge the ratio in a Release build\n");
#endif
    benchmark::Shutdown();
    return 0;
}
