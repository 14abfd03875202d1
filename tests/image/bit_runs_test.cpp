#include "image/bit_runs_reference.h"
#include "std32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Row = std::vector<uint8_t>;
using Words = std::vector<uint32_t>;

// "result N:" and the words the caller may rely on (word 0 alone when the result is 0), in hex.
std::string describe(int32_t result, const uint32_t* words) {
    std::string text = "result " + std::to_string(result) + ":";
    for (int32_t i = 0; i < (result ? result : 1); ++i) {
        char word[16];
        std::snprintf(word, sizeof word, " %08X", static_cast<unsigned>(words[i]));
        text += word;
    }
    return text;
}

std::string describe(int32_t result, const Words& words) {
    return describe(result, words.data());
}

// The output array has exactly the 4 * n + 1 words the contract asks for, so that a write past
// it is caught by the sanitizers.
std::string libraryRuns(const Row& row) {
    Words runs(4 * row.size() + 1, 0xDEADBEEF);
    int32_t result = stdBits2Ints(row.data(), static_cast<int32_t>(row.size()), runs.data());
    return describe(result, runs);
}

std::string referenceRuns(const Row& row) {
    Words runs(4 * row.size() + 1);
    return describe(
        test::runsPixelByPixel(row.data(), static_cast<int32_t>(row.size()), runs.data()), runs);
}

TEST(BitRowRuns, EdgeCasesGiveTheDocumentedWords) {
    struct Case {
        Row row;
        int32_t result;
        Words words;
    } cases[] = {
        {{}, 0, {0}},
        {{0, 0, 0, 0, 0}, 0, {40}},
        {{0xFF}, 2, {0, 0x00080000}},
        {{0x80}, 2, {0, 0x00010007}},
        {{0x01}, 2, {7, 0x00010000}},
        {{0xFF, 0xFF}, 2, {0, 0x00100000}},
        {{0x01, 0x80}, 2, {7, 0x00020007}},
        {{0x0F, 0xF0}, 2, {4, 0x00080004}},
        {{0x55}, 5, {1, 0x00010001, 0x00010001, 0x00010001, 0x00010000}},
        {Row(8191, 0x00), 0, {65528}},
        {Row(8191, 0xFF), 2, {0, 0xFFF80000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(libraryRuns(c.row), describe(c.result, c.words)) << "row of " << c.row.size();
}

TEST(BitRowRuns, AlternatingPixelsFillTheWholeCapacity) {
    const Row row(300, 0xAA);
    Words expected(4 * row.size() + 1, 0x00010001);
    expected[0] = 0;
    EXPECT_EQ(libraryRuns(row), describe(static_cast<int32_t>(expected.size()), expected));
}

// The byte actions of the text, in the clear state (the byte alone) and in the set state (the
// byte after 0x01, which leaves word 0 at 7 and a set run of 1 open in word 1).
TEST(BitRowRuns, EachByteActsAsTheTellingRowsSay) {
    struct Case {
        uint8_t byte;
        Words afterClear;
        Words afterSet;
    } cases[] = {
        {0x00, {8}, {7, 0x00010008}},
        {0xFF, {0, 0x00080000}, {7, 0x00090000}},
        {0x01, {7, 0x00010000}, {7, 0x00010007, 0x00010000}},
        {0x02, {6, 0x00010001}, {7, 0x00010006, 0x00010001}},
        {0x80, {0, 0x00010007}, {7, 0x00020007}},
        {0x0F, {4, 0x00040000}, {7, 0x00010004, 0x00040000}},
        {0xF0, {0, 0x00040004}, {7, 0x00050004}},
        {0x7F, {1, 0x00070000}, {7, 0x00010001, 0x00070000}},
        {0xFE, {0, 0x00070001}, {7, 0x00080001}},
        {0xAA,
         {0, 0x00010001, 0x00010001, 0x00010001, 0x00010001},
         {7, 0x00020001, 0x00010001, 0x00010001, 0x00010001}},
        {0x55,
         {1, 0x00010001, 0x00010001, 0x00010001, 0x00010000},
         {7, 0x00010001, 0x00010001, 0x00010001, 0x00010001, 0x00010000}},
    };
    for (const Case& c : cases) {
        auto result = [](const Words& words) {
            return words.size() == 1 ? 0 : static_cast<int32_t>(words.size());
        };
        EXPECT_EQ(libraryRuns({c.byte}), describe(result(c.afterClear), c.afterClear))
            << "byte " << int(c.byte) << " in the clear state";
        EXPECT_EQ(libraryRuns({0x01, c.byte}), describe(result(c.afterSet), c.afterSet))
            << "byte " << int(c.byte) << " in the set state";
    }
}

// Every byte after every byte: each action of both states, entered from every way of reaching
// the state.
TEST(BitRowRuns, EveryTwoByteRowMatchesThePixelRule) {
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            const Row row = {static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
            ASSERT_EQ(libraryRuns(row), referenceRuns(row)) << first << " " << second;
        }
    }
}

Row randomRow(std::mt19937& random, double setShare) {
    std::bernoulli_distribution isSet(setShare);
    Row row(random() % 400);
    for (uint8_t& byte : row)
        for (int bit = 0; bit < 8; ++bit)
            byte = static_cast<uint8_t>(byte << 1 | isSet(random));
    return row;
}

// Clear bytes in stretches of every length between random bytes, as on a page of text.
Row sparseRow(std::mt19937& random, double clearByteShare) {
    std::bernoulli_distribution isClear(clearByteShare);
    Row row(random() % 400);
    for (uint8_t& byte : row)
        byte = isClear(random) ? 0 : static_cast<uint8_t>(random());
    return row;
}

// Set and clear runs of 1 to maxRun pixels taking turns, as in drawings and filled areas: whole
// set and clear bytes in stretches, entered and left at every bit.
Row longRunRow(std::mt19937& random, int maxRun) {
    Row row(random() % 400);
    bool set = random() & 1;
    for (std::size_t pixel = 0; pixel < 8 * row.size(); set = !set) {
        std::size_t end = std::min(8 * row.size(), pixel + 1 + random() % maxRun);
        for (; pixel < end; ++pixel)
            if (set)
                row[pixel / 8] |= static_cast<uint8_t>(0x80 >> pixel % 8);
    }
    return row;
}

// Rows of every length up to a few hundred bytes, from nearly clear to nearly set, so that runs
// cross many bytes.
TEST(BitRowRuns, RandomRowsMatchThePixelRule) {
    std::mt19937 random(20240611);
    for (double setShare : {0.02, 0.3, 0.5, 0.7, 0.98}) {
        for (int rowIndex = 0; rowIndex < 300; ++rowIndex) {
            const Row row = randomRow(random, setShare);
            ASSERT_EQ(libraryRuns(row), referenceRuns(row))
                << "set share " << setShare << ", row " << rowIndex;
        }
    }
    for (double clearByteShare : {0.5, 0.8, 0.95}) {
        for (int rowIndex = 0; rowIndex < 300; ++rowIndex) {
            const Row row = sparseRow(random, clearByteShare);
            ASSERT_EQ(libraryRuns(row), referenceRuns(row))
                << "clear byte share " << clearByteShare << ", row " << rowIndex;
        }
    }
    for (int maxRun : {40, 200, 600}) {
        for (int rowIndex = 0; rowIndex < 300; ++rowIndex) {
            const Row row = longRunRow(random, maxRun);
            ASSERT_EQ(libraryRuns(row), referenceRuns(row))
                << "runs up to " << maxRun << ", row " << rowIndex;
        }
    }
}

} // namespace
