// stdBits2Ints against the pixel-by-pixel rule on the same rows: random rows, and the rows of a
// synthetic text page (mostly clear, strokes of a few pixels). The goal: at least 5 times as
// fast on both.
#include "image/bit_runs_reference.h"
#include "ratio_reporter.h"
#include "std32.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// An A4 page at 300 dpi: 2480 pixels a row, 3508 rows.
constexpr int kRowBytes = 310;
constexpr int kPageRows = 3508;

using Rows = std::vector<std::vector<uint8_t>>;

Rows randomRows() {
    std::mt19937 random(1);
    Rows rows(256, std::vector<uint8_t>(kRowBytes));
    for (auto& row : rows)
        for (uint8_t& byte : row)
            byte = static_cast<uint8_t>(random());
    return rows;
}

void setPixels(std::vector<uint8_t>& row, int from, int count) {
    for (int pixel = from; pixel < from + count && pixel < kRowBytes * 8; ++pixel)
        row[pixel / 8] |= static_cast<uint8_t>(0x80 >> pixel % 8);
}

// Lines of 12-point text: 50 rows a line of which 30 cross the letters, 3 cm margins. A letter
// is about 25 pixels wide and crossed by one to three strokes of 2 to 5 pixels; words are 2 to 9
// letters with 15 pixels between them.
Rows textPageRows() {
    std::mt19937 random(2);
    auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Rows rows(kPageRows, std::vector<uint8_t>(kRowBytes));
    const int margin = 354;
    for (int top = margin; top + 50 < kPageRows - margin; top += 50) {
        for (int y = top + 10; y < top + 40; ++y) {
            for (int x = margin; x < kRowBytes * 8 - margin;) {
                for (int letters = between(2, 9); letters > 0; --letters, x += 25) {
                    for (int strokes = between(1, 3); strokes > 0; --strokes)
                        setPixels(rows[y], x + between(0, 20), between(2, 5));
                }
                x += 15;
            }
        }
    }
    return rows;
}

const Rows kRandomRows = randomRows();
const Rows kTextPageRows = textPageRows();

using RunsOfRow = int32_t (*)(const uint8_t*, int32_t, uint32_t*);

void runsOfRows(benchmark::State& state, RunsOfRow runsOfRow, const Rows& rows) {
    std::vector<uint32_t> runs(4 * kRowBytes + 1);
    for (auto _ : state) {
        for (const auto& row : rows)
            benchmark::DoNotOptimize(runsOfRow(row.data(), kRowBytes, runs.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * rows.size() * kRowBytes);
}

BENCHMARK_CAPTURE(runsOfRows, library_random, stdBits2Ints, kRandomRows)->Repetitions(9);
BENCHMARK_CAPTURE(runsOfRows, pixel_by_pixel_random, test::runsPixelByPixel, kRandomRows)
    ->Repetitions(9);
BENCHMARK_CAPTURE(runsOfRows, library_text_page, stdBits2Ints, kTextPageRows)->Repetitions(9);
BENCHMARK_CAPTURE(runsOfRows, pixel_by_pixel_text_page, test::runsPixelByPixel, kTextPageRows)
    ->Repetitions(9);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    bench::runInterleaved(argc, argv, reporter);
    reporter.printRatio("pixel by pixel / stdBits2Ints, random rows",
                        "runsOfRows/pixel_by_pixel_random", "runsOfRows/library_random", true, 5);
    reporter.printRatio("pixel by pixel / stdBits2Ints, text-page rows",
                        "runsOfRows/pixel_by_pixel_text_page", "runsOfRows/library_text_page", true,
                        5);
    benchmark::Shutdown();
    return 0;
}
