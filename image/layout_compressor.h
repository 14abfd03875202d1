// The run coding of the layout file's structures. The output is a sequence of records:
//   run:     16-bit 1, the repeated byte, a 0 byte, u32 R (R >= 16): R copies of the byte;
//   literal: u32 0 (any mark whose lower half is not 1 would do), u32 L, then L bytes as they are.
// Runs shorter than 16 bytes stay inside literal records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace std32::layout {

constexpr std::size_t kShortestRun = 16;
constexpr std::size_t kRecordHeaderSize = 8;

// The largest output for size bytes: each run saves at least as much as the literal record
// after it costs, so the worst case is the whole input as one literal record.
constexpr std::size_t compressedCapacity(std::size_t size) {
    return size + kRecordHeaderSize;
}

// Compresses size bytes into out, which holds compressedCapacity(size) bytes; returns the
// length of the output.
std::size_t compressInto(const std::uint8_t* data, std::size_t size, std::uint8_t* out);

struct ReleaseBlock {
    void operator()(std::uint8_t* block) const;
};

struct CompressedBytes {
    std::unique_ptr<std::uint8_t[], ReleaseBlock> bytes; // null when compression failed
    std::size_t size = 0;
};

// Compresses into a block from stdMalloc; fails (null bytes) for empty data or when the block
// cannot be obtained.
CompressedBytes compress(const void* data, std::size_t size);

} // namespace std32::layout
