// Compression of the typical layout block (one rectangle: a few dozen bytes of corners, the
// rest zeros) against a plain scan of the same 12 028 bytes with memchr, measured in one run.
// The goal: compression at most 3 times as slow as the scan.
#include "image/layout_compressor.h"
#include "image/layout_file.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    bench::runInterleaved(argc, argv, reporter);
    reporter.printRatio("compression / memchr scan of the typical block", "compressTypicalBlock",
                        "scanTypicalBlock", false, 3);
    benchmark::Shutdown();
    return 0;
}
