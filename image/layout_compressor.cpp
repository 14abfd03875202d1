#include "image/layout_compressor.h"

#include "image/little_endian.h"
#include "std32.h"

#include <algorithm>
#include <cstring>

#ifdef __x86_64__
#include <immintrin.h>
#endif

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
// long. The structures are mostly one long run of zeros: the run is followed a block at a time,
// each block read with no test between its parts, then a word and a byte at a time through
// the block where it ends. The C library has no search for the first byte that differs from a
// value, and memcmp against the run's own start reads two streams where this reads one.
// uniformBlocks gives the offset after the blocks from i on that hold only the value.
template <class UniformBlocks>
std::size_t runEndBy(const std::uint8_t* data, std::size_t start, std::size_t size,
                     UniformBlocks uniformBlocks) {
    const std::uint8_t value = data[start];
    std::size_t i = uniformBlocks(data, start + kShortestRun, size, value);
    const std::uint64_t pattern = value * 0x0101010101010101ull;
    for (std::uint64_t word; size - i >= 8; i += 8) {
        std::memcpy(&word, data + i, sizeof word);
        if (word != pattern)
            break;
    }
    while (i < size && data[i] == value)
        ++i;
    return i;
}

#ifdef __x86_64__
// 128 bytes a block: four 32-byte AVX2 registers, which most x86-64 processors have (it is
// asked once), or eight 16-byte SSE2 ones, which all have.
constexpr std::size_t kBlockSize = 128;

__attribute__((target("avx2"))) std::size_t
uniformBlocksAvx2(const std::uint8_t* data, std::size_t i, std::size_t size, std::uint8_t value) {
    const __m256i pattern = _mm256_set1_epi8(static_cast<char>(value));
    for (; size - i >= kBlockSize; i += kBlockSize) {
        const __m256i* block = reinterpret_cast<const __m256i*>(data + i);
        __m256i first = _mm256_or_si256(_mm256_xor_si256(_mm256_loadu_si256(block), pattern),
                                        _mm256_xor_si256(_mm256_loadu_si256(block + 1), pattern));
        __m256i second = _mm256_or_si256(_mm256_xor_si256(_mm256_loadu_si256(block + 2), pattern),
                                         _mm256_xor_si256(_mm256_loadu_si256(block + 3), pattern));
        __m256i any = _mm256_or_si256(first, second);
        if (!_mm256_testz_si256(any, any))
            break;
    }
    return i;
}

std::size_t uniformBlocksSse2(const std::uint8_t* data, std::size_t i, std::size_t size,
                              std::uint8_t value) {
    const __m128i pattern = _mm_set1_epi8(static_cast<char>(value));
    auto differences = [&](std::size_t at) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        return _mm_xor_si128(bytes, pattern);
    };
    for (; size - i >= kBlockSize; i += kBlockSize) {
        __m128i any = _mm_setzero_si128();
        for (std::size_t part = 0; part < kBlockSize; part += 32)
            any =
                _mm_or_si128(any, _mm_or_si128(differences(i + part), differences(i + part + 16)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF)
            break;
    }
    return i;
}

bool processorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

std::size_t runEnd(const std::uint8_t* data, std::size_t start, std::size_t size) {
    static const bool avx2 = processorHasAvx2();
    return avx2 ? runEndBy(data, start, size, uniformBlocksAvx2)
                : runEndBy(data, start, size, uniformBlocksSse2);
}
#else
// 32 bytes a block, as four 64-bit words.
constexpr std::size_t kBlockSize = 32;

std::size_t uniformBlocksOfWords(const std::uint8_t* data, std::size_t i, std::size_t size,
                                 std::uint8_t value) {
    const std::uint64_t pattern = value * 0x0101010101010101ull;
    auto differences = [&](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        return word ^ pattern;
    };
    for (; size - i >= kBlockSize; i += kBlockSize) {
        if (((differences(i) | differences(i + 8)) | (differences(i + 16) | differences(i + 24))) !=
            0)
            break;
    }
    return i;
}

std::size_t runEnd(const std::uint8_t* data, std::size_t start, std::size_t size) {
    return runEndBy(data, start, size, uniformBlocksOfWords);
}
#endif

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
