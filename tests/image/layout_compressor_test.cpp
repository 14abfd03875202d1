#include "image/layout_compressor.h"
#include "image/layout_file.h"
#include "layout_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using layout_test::Bytes;
namespace layout = std32::layout;

// A null bytes pointer is how compress reports failure. The expectation does not stop the test, so
// an empty result is returned instead of reading through the null pointer.
Bytes compressed(const std::uint8_t* data, std::size_t size) {
    layout::CompressedBytes out = layout::compress(data, size);
    EXPECT_TRUE(out.bytes) << "compression failed";
    if (!out.bytes)
        return {};
    return Bytes(out.bytes.get(), out.bytes.get() + out.size);
}

Bytes compressed(const Bytes& data) {
    return compressed(data.data(), data.size());
}

// Eight bytes: the leading 1 marks a run, the third byte is the repeated value, and the last four
// are the length, low byte first. A length of 292 (0x124) is stored as 24 01 00 00 in hex.
Bytes runRecord(std::uint8_t value, std::uint32_t length) {
    return {1,
            0,
            value,
            0,
            std::uint8_t(length),
            std::uint8_t(length >> 8),
            std::uint8_t(length >> 16),
            std::uint8_t(length >> 24)};
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The same eight-byte header with a leading 0 and no value, followed by the bytes themselves, so
// 45 bytes of data take 53.
Bytes literalRecord(const Bytes& bytes) {
    auto length = static_cast<std::uint32_t>(bytes.size());
    Bytes header = {0,
                    0,
                    0,
                    0,
                    std::uint8_t(length),
                    std::uint8_t(length >> 8),
                    std::uint8_t(length >> 16),
                    std::uint8_t(length >> 24)};
    return concat({header, bytes});
}

TEST(LayoutCompression, ZeroPageInfoIsOneRunRecord) {
    layout::PageInfoStructure info = layout::pageInfoStructure(0);
    // The length bytes 0x38, 1 stand for 0x138, so the whole structure is 312 zero bytes.
    EXPECT_EQ(compressed(info.data(), info.size()), (Bytes{1, 0, 0, 0, 0x38, 1, 0, 0}));
}

TEST(LayoutCompression, PageValueTwoIsRunLiteralRun) {
    layout::PageInfoStructure info = layout::pageInfoStructure(2);
    Bytes out = compressed(info.data(), info.size());
    EXPECT_EQ(out.size(), 25u);
    // The same 312 bytes, now split as 292 + 1 + 19 around the byte holding 2. The records take 8
    // + 9 + 8 = 25 bytes.
    EXPECT_EQ(out, concat({runRecord(0, 292), literalRecord({2}), runRecord(0, 19)}));
}

TEST(LayoutCompression, TypicalRectangleBlockIs61Bytes) {
    layout::BlockStructure block = layout::blockStructure({10, 20, 30, 40});
    // Twelve zeros are too few for a run, so they stay in the literal.
    Bytes expectedLiteral(12, 0);
    // A 4, then the corners (10,20), (30,20), (30,40) and (10,40) as four-byte numbers, low byte
    // first. The last 40 lacks its three zero bytes because they already belong to the run that
    // follows.
    const Bytes corners = {4, 0, 0, 0,  10, 0, 0, 0,  20, 0, 0, 0,  30, 0, 0, 0, 20,
                           0, 0, 0, 30, 0,  0, 0, 40, 0,  0, 0, 10, 0,  0, 0, 40};
    expectedLiteral.insert(expectedLiteral.end(), corners.begin(), corners.end());
    ASSERT_EQ(expectedLiteral.size(), 45u);

    Bytes out = compressed(block.data(), block.size());
    // 8 + 45 bytes for the literal and 8 for the run.
    EXPECT_EQ(out.size(), 61u);
    EXPECT_EQ(out, concat({literalRecord(expectedLiteral), runRecord(0, 11983)}));
}

TEST(LayoutCompression, SixteenEqualBytesMakeARunFifteenDoNot) {
    struct Case {
        const char* what;
        Bytes data;
        Bytes expected;
    };
    const Bytes fifteen(15, 'x'), sixteen(16, 'x');
    const Case cases[] = {
        {"15 inside", concat({{'A'}, fifteen, {'B'}}),
         literalRecord(concat({{'A'}, fifteen, {'B'}}))},
        {"16 inside", concat({{'A'}, sixteen, {'B'}}),
         concat({literalRecord({'A'}), runRecord('x', 16), literalRecord({'B'})})},
        {"16 at the start", concat({sixteen, {'B'}}),
         concat({runRecord('x', 16), literalRecord({'B'})})},
        {"16 at the end", concat({{'A'}, sixteen}),
         concat({literalRecord({'A'}), runRecord('x', 16)})},
        {"15 at the end", concat({{'A'}, fifteen}), literalRecord(concat({{'A'}, fifteen}))},
        {"15 alone", fifteen, literalRecord(fifteen)},
        {"15 equal bytes before a run", concat({Bytes(15, 'y'), Bytes(40, 'x')}),
         concat({literalRecord(Bytes(15, 'y')), runRecord('x', 40)})},
        {"two runs side by side", concat({Bytes(16, 'y'), Bytes(17, 'x')}),
         concat({runRecord('y', 16), runRecord('x', 17)})},
        {"one byte", {7}, literalRecord({7})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compressed(c.data), c.expected) << c.what;
}

TEST(LayoutCompression, EmptyDataFails) {
    // A real byte supplies a valid pointer, so size 0 alone must cause the failure.
    const std::uint8_t byte = 0;
    EXPECT_FALSE(layout::compress(&byte, 0).bytes);
}

// The output must give the input back, stay within the reserved size and be the coding the
// file format prescribes: runs only of 16 or more bytes, each maximal, and no literal holding
// 16 equal bytes in a row.
void expectCanonicalRoundTrip(const Bytes& data, const std::string& what) {
    // A failed ASSERT below leaves only this helper; the calling test goes on with its next input.
    Bytes out = compressed(data);
    ASSERT_LE(out.size(), layout::compressedCapacity(data.size())) << what;
    auto records = layout_test::records(out.data(), out.size());
    ASSERT_TRUE(records) << what;
    auto plain = layout_test::decompress(out);
    ASSERT_TRUE(plain) << what;
    ASSERT_EQ(*plain, data) << what;

    // Offset in the plain data where the current record begins, needed to look at the bytes on
    // either side of a run.
    std::size_t at = 0;
    for (std::size_t r = 0; r < records->size(); ++r) {
        const layout_test::Record& record = (*records)[r];
        if (record.isRun) {
            // A run is maximal when neither neighbour has its value; at the start or end of the
            // data there is no neighbour to check.
            EXPECT_TRUE(at == 0 || data[at - 1] != record.value) << what << ": run not maximal";
            std::size_t end = at + record.length;
            EXPECT_TRUE(end == data.size() || data[end] != record.value)
                << what << ": run not maximal";
        } else {
            EXPECT_GT(record.length, 0u) << what << ": empty literal";
            std::size_t longest = 0, current = 0;
            for (std::size_t i = 0; i < record.literal.size(); ++i) {
                // Length of the stretch of equal bytes ending at i: 7 7 7 5 gives 1, 2, 3, 1, so
                // longest becomes 3.
                current = i > 0 && record.literal[i] == record.literal[i - 1] ? current + 1 : 1;
                longest = std::max(longest, current);
            }
            EXPECT_LT(longest, layout::kShortestRun) << what << ": run left in a literal";
            // Neighbouring literals would have to be one record, while two runs may touch if their
            // values differ.
            EXPECT_FALSE(r + 1 < records->size() && !(*records)[r + 1].isRun)
                << what << ": two literals in a row";
        }
        at += record.length;
    }
}

TEST(LayoutCompression, RandomAndAdversarialBlocksRoundTrip) {
    std::mt19937 random(20240601);
    auto randomBytes = [&](std::size_t size, int alphabet) {
        Bytes out(size);
        for (auto& byte : out)
            byte = static_cast<std::uint8_t>(random() % alphabet);
        return out;
    };
    // Runs whose lengths sit around the threshold and around the 32-byte steps of the scan, and
    // now and then a long one, which the run's end is followed through in blocks.
    auto runsAround = [&](std::size_t size) {
        Bytes out;
        std::uint8_t value = 0;
        while (out.size() < size) {
            std::size_t length = 1 + random() % (random() % 4 ? 70 : 700);
            out.insert(out.end(), length, value);
            value = static_cast<std::uint8_t>(value + 1 + random() % 3);
        }
        out.resize(size);
        return out;
    };

    expectCanonicalRoundTrip(Bytes(layout::kBlockStructureSize, 0xFF), "all equal");
    Bytes alternating(1000);
    for (std::size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = static_cast<std::uint8_t>(i & 1);
    expectCanonicalRoundTrip(alternating, "alternating");
    for (std::size_t length = 14; length <= 50; ++length) {
        Bytes edge(length, 0);
        edge.back() = 1;
        expectCanonicalRoundTrip(edge, "run ending one before the end, " + std::to_string(length));
        Bytes tail = {1};
        tail.insert(tail.end(), length, 0);
        expectCanonicalRoundTrip(tail, "run to the end, " + std::to_string(length));
    }
    // A long run that one other byte ends, at every place of the blocks and words it is read in.
    for (std::size_t at = layout::kShortestRun; at < 420; ++at) {
        Bytes broken(420, 0);
        broken[at] = 1;
        expectCanonicalRoundTrip(broken, "run broken at " + std::to_string(at));
    }
    for (int round = 0; round < 200; ++round) {
        std::size_t size = 1 + random() % 3000;
        expectCanonicalRoundTrip(randomBytes(size, 256), "random " + std::to_string(round));
        expectCanonicalRoundTrip(randomBytes(size, 2), "two values " + std::to_string(round));
        expectCanonicalRoundTrip(runsAround(size), "runs " + std::to_string(round));
    }
}

} // namespace
