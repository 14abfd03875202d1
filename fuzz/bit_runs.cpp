// The bit-row runs against the pixel-by-pixel rule, written into exactly 4n + 1 words: the
// same words, the same count, and nothing written past the block.
#include "fuzz_check.h"
#include "image/bit_runs_reference.h"
#include "std32.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Every run must be shorter than 65536 pixels: rows of at most 8191 bytes.
constexpr std::size_t kLongestRow = 8191;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto byteCount = static_cast<std::int32_t>(std::min(size, kLongestRow));
    auto row = std::make_unique<std::uint8_t[]>(byteCount);
    std::memcpy(row.get(), data, byteCount);
    std::size_t words = 4 * static_cast<std::size_t>(byteCount) + 1;
    auto runs = std::make_unique<std::uint32_t[]>(words);
    auto expected = std::make_unique<std::uint32_t[]>(words);

    std::int32_t count = stdBits2Ints(row.get(), byteCount, runs.get());
    std::int32_t expectedCount = test::runsPixelByPixel(row.get(), byteCount, expected.get());
    fuzz::require(count == expectedCount, "the word count differs from the pixel rule");
    std::size_t compared = std::max(count, 1);
    fuzz::require(std::equal(runs.get(), runs.get() + compared, expected.get()),
                  "the words differ from the pixel rule");
    return 0;
}
