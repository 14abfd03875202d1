// The layout compressor against a plain reading of its run rule: every maximal run of at least
// 16 equal bytes becomes a run record, the bytes between runs one literal record each. The
// output must equal that reading byte for byte, fit the capacity the header promises, and
// decode back to the input.
#include "image/layout_compressor.h"
#include "fuzz_check.h"
#include "image/layout_decoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace layout = std32::layout;

namespace {

using Bytes = std::vector<std::uint8_t>;

void putU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putLiteral(Bytes& out, const std::uint8_t* bytes, std::size_t length) {
    putU32(out, 0);
    putU32(out, static_cast<std::uint32_t>(length));
    out.insert(out.end(), bytes, bytes + length);
}

Bytes byTheRule(const std::uint8_t* data, std::size_t size) {
    Bytes out;
    std::size_t literalStart = 0;
    for (std::size_t p = 0; p < size;) {
        std::size_t end = p;
        while (end < size && data[end] == data[p])
            ++end;
        if (end - p >= layout::kShortestRun) {
            if (p > literalStart)
                putLiteral(out, data + literalStart, p - literalStart);
            out.insert(out.end(), {1, 0, data[p], 0});
            putU32(out, static_cast<std::uint32_t>(end - p));
            literalStart = end;
        }
        p = end;
    }
    if (size > literalStart)
        putLiteral(out, data + literalStart, size - literalStart);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    layout::CompressedBytes compressed = layout::compress(data, size);
    if (size == 0) {
        fuzz::require(!compressed.bytes, "empty data compressed");
        return 0;
    }
    fuzz::require(compressed.bytes != nullptr, "compression failed");
    fuzz::require(compressed.size <= layout::compressedCapacity(size), "output past its capacity");
    Bytes out(compressed.bytes.get(), compressed.bytes.get() + compressed.size);
    fuzz::require(out == byTheRule(data, size), "output differs from the run rule");
    auto decoded = layout_test::decompress(out);
    fuzz::require(decoded && *decoded == Bytes(data, data + size), "output does not decode back");
    return 0;
}
