// stdBits2Ints against the pixel-by-pixel rule on the same rows: random rows, the rows of a
// synthetic text page (mostly clear, strokes of a few pixels) and rows of long runs (set and
// clear runs of 20 to 600 pixels, as in scanned drawings and filled areas).
#include "contest.h"
#include "image/bit_runs_reference.h"
#include "std32.h"

#include <random>
#include <vector>

namespace {

// An A4 page at 300 dpi: 2480 pixels a row, 3508 rows.
constexpr int kRowBytes = 310;
constexpr int kPageRows = 3508;
constexpr int kRowPixels = kRowBytes * 8;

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
    for (int pixel = from; pixel < from + count && pixel < kRowPixels; ++pixel)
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
            for (int x = margin; x < kRowPixels - margin;) {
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

// Set and clear runs taking turns, each 20 to 600 pixels long, starting at a random place.
Rows longRunRows() {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> runLength(20, 600);
    Rows rows(512, std::vector<uint8_t>(kRowBytes));
    for (auto& row : rows) {
        bool set = random() & 1;
        for (int x = 0; x < kRowPixels; set = !set) {
            int length = runLength(random);
            if (set)
                setPixels(row, x, length);
            x += length;
        }
    }
    return rows;
}

using RunsOfRow = int32_t (*)(const uint8_t*, int32_t, uint32_t*);

// The words of every row, one after the other.
std::vector<uint32_t> allRuns(RunsOfRow runsOfRow, const Rows& rows) {
    std::vector<uint32_t> all;
    std::vector<uint32_t> runs(4 * kRowBytes + 1);
    for (const auto& row : rows) {
        int32_t count = runsOfRow(row.data(), kRowBytes, runs.data());
        all.insert(all.end(), runs.begin(), runs.begin() + count);
        all.push_back(static_cast<uint32_t>(count));
    }
    return all;
}

void runsOfRows(RunsOfRow runsOfRow, const Rows& rows, std::vector<uint32_t>& runs) {
    for (const auto& row : rows)
        bench::keep(runsOfRow(row.data(), kRowBytes, runs.data()));
}

void race(int rounds, const char* what, const Rows& rows, double goal) {
    bench::requireSame(allRuns(stdBits2Ints, rows) == allRuns(test::runsPixelByPixel, rows), what);
    std::vector<uint32_t> runs(4 * kRowBytes + 1);
    bench::Contest contest("bit_runs", rounds);
    int library = contest.add("stdBits2Ints", [&] { runsOfRows(stdBits2Ints, rows, runs); });
    int plain =
        contest.add("pixel by pixel", [&] { runsOfRows(test::runsPixelByPixel, rows, runs); });
    contest.run();
    contest.report(what, plain, library, bench::Goal::atLeast, goal);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = bench::roundsFrom(argc, argv);
    race(rounds, "pixel by pixel / stdBits2Ints, random rows", randomRows(), 20);
    race(rounds, "pixel by pixel / stdBits2Ints, text-page rows", textPageRows(), 9);
    race(rounds, "pixel by pixel / stdBits2Ints, rows of long runs", longRunRows(), 10);
    return 0;
}
