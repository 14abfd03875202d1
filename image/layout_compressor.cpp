#include "image/layout_compressor.h"

#include "image/little_endian.h"
#include "std32.h"

#include <algorithm>
#include <cstring>

namespace std32::layout {

namespace {

constexpr std::uint16_t kRunMark = 1;
constexpr std::uint16_t kLiteralMark = 0;

std::size_t roundUpToWord(std::size_t offset) {
    return (offset + 7) & ~std::size_t{7};
}

// Whether the 8 bytes at p are all equal.
bool uniformWord(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word == (word & 0xFF) * 0x0101010101010101ull;
}

// The start of the first run of at least kShortestRun equal bytes at or after from, or size if
// there is none. Every such run holds a whole 8-byte word at an offset that is a multiple of 8,
// so the data is read a word at a time and only runs through uniform words are measured.
std::size_t firstLongRunStart(const std::uint8_t* data, std::size_t from, std::size_t size) {
    std::size_t word = roundUpToWord(from);
    while (size >= 8 && word <= size - 8) {
        if (!uniformWord(data + word)) {
            word += 8;
            continue;
        }
        const std::uint8_t value = data[word];
        std::size_t start = word;
        while (start > from && data[start - 1] == value)
            --start;
        std::size_t end = word + 8;
        while (end < size && end - start < kShortestRun && data[end] == value)
            ++end;
        if (end - start >= kShortestRun)
            return start;
        word = roundUpToWord(end);
    }
    return size;
}

// The end of the maximal run that starts at start and is known to be at least kShortestRun
// long. The run is followed with memcmp against its own start, which holds only the run's
// value: in stretches as long as the run so far (doubling) until one differs, then in halving
// stretches to find the end. While growing, the run so far is kShortestRun times a power of
// two, so the halving steps reach every position of the stretch that differed. The structures are
// mostly one long run of zeros, and memcmp is the run-time's fastest way through them (it has no
// search for the first byte that differs from a value).
std::size_t runEnd(const std::uint8_t* data, std::size_t start, std::size_t size) {
    std::size_t i = start + kShortestRun;
    bool growing = true;
    for (std::size_t step = kShortestRun; step > 0 && i < size;) {
        std::size_t stretch = std::min(step, size - i);
        bool equal = std::memcmp(data + i, data + start, stretch) == 0;
        if (equal)
            i += stretch;
        growing = growing && equal;
        step = growing ? i - start : step / 2;
    }
    return i;
}

std::uint8_t* putLiteral(std::uint8_t* out, const std::uint8_t* bytes, std::size_t length) {
    out = putU32(out, kLiteralMark);
    out = putU32(out, static_cast<std::uint32_t>(length));
    std::memcpy(out, bytes, length);
    return out + length;
}

std::uint8_t* putRun(std::uint8_t* out, std::uint8_t value, std::size_t length) {
    out = putU16(out, kRunMark);
    *out++ = value;
    *out++ = 0;
    return putU32(out, static_cast<std::uint32_t>(length));
}

} // namespace

std::size_t compressInto(const std::uint8_t* data, std::size_t size, std::uint8_t* out) {
    std::uint8_t* const start = out;
    for (std::size_t p = 0; p < size;) {
        std::size_t runStart = firstLongRunStart(data, p, size);
        if (runStart > p)
            out = putLiteral(out, data + p, runStart - p);
        if (runStart == size)
            break;
        std::size_t end = runEnd(data, runStart, size);
        out = putRun(out, data[runStart], end - runStart);
        p = end;
    }
    return static_cast<std::size_t>(out - start);
}

void ReleaseBlock::operator()(std::uint8_t* block) const {
    stdFree(block);
}

CompressedBytes compress(const void* data, std::size_t size) {
    CompressedBytes result;
    if (size == 0)
        return result;
    result.bytes.reset(static_cast<std::uint8_t*>(stdMalloc(compressedCapacity(size))));
    if (result.bytes)
        result.size =
            compressInto(static_cast<const std::uint8_t*>(data), size, result.bytes.get());
    return result;
}

} // namespace std32::layout
