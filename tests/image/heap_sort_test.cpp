#include "std32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// What the comparison functions saw; the tests run on one thread.
int comparisons = 0;
const void* firstCompared = nullptr;
const void* secondCompared = nullptr;

// Orders elements by their first byte alone: equal keys are common, and the other bytes of each
// element show whether whole elements moved.
int compareFirstByte(const void* first, const void* second) {
    ++comparisons;
    firstCompared = first;
    secondCompared = second;
    return *static_cast<const uint8_t*>(first) - *static_cast<const uint8_t*>(second);
}

enum class Arrangement { Random, Sorted, Reversed, AllEqual };

const char* nameOf(Arrangement arrangement) {
    switch (arrangement) {
    case Arrangement::Random:
        return "random";
    case Arrangement::Sorted:
        return "sorted";
    case Arrangement::Reversed:
        return "reversed";
    case Arrangement::AllEqual:
        return "all equal";
    }
    return "";
}

// count elements of width bytes: random payload bytes behind a key byte in the arrangement.
std::vector<std::string> makeElements(Arrangement arrangement, int count, int width,
                                      std::mt19937& random) {
    std::vector<std::string> elements(count, std::string(width, '\0'));
    for (int i = 0; i < count; ++i) {
        for (char& byte : elements[i])
            byte = static_cast<char>(random());
        switch (arrangement) {
        case Arrangement::Random:
            break;
        case Arrangement::Sorted:
            elements[i][0] = static_cast<char>(i * 256 / count);
            break;
        case Arrangement::Reversed:
            elements[i][0] = static_cast<char>(255 - i * 256 / count);
            break;
        case Arrangement::AllEqual:
            elements[i][0] = 'k';
            break;
        }
    }
    return elements;
}

std::string keysOf(const std::vector<std::string>& elements) {
    std::string keys;
    for (const std::string& element : elements)
        keys += element[0];
    return keys;
}

// The elements sorted by stdQsort in one contiguous array that starts at an odd address, so
// that the exchange of words must cope with any alignment.
std::vector<std::string> sortedByLibrary(const std::vector<std::string>& elements, int width) {
    std::vector<char> storage(1 + elements.size() * width);
    char* base = storage.data() + 1;
    for (std::size_t i = 0; i < elements.size(); ++i)
        std::memcpy(base + i * width, elements[i].data(), width);
    stdQsort(base, static_cast<int32_t>(elements.size()), width, compareFirstByte);
    std::vector<std::string> sorted;
    for (std::size_t i = 0; i < elements.size(); ++i)
        sorted.emplace_back(base + i * width, width);
    return sorted;
}

TEST(HeapSort, SortsLikeStdSortWithinTheComparisonBound) {
    std::mt19937 random(7);
    const Arrangement arrangements[] = {Arrangement::Random, Arrangement::Sorted,
                                        Arrangement::Reversed, Arrangement::AllEqual};
    for (int width : {1, 3, 4, 6, 8, 13}) {
        for (Arrangement arrangement : arrangements) {
            for (int count : {2, 3, 5, 16, 17, 1000, 4097}) {
                SCOPED_TRACE(std::to_string(count) + " " + nameOf(arrangement) + " elements of " +
                             std::to_string(width) + " bytes");
                const std::vector<std::string> elements =
                    makeElements(arrangement, count, width, random);
                std::vector<std::string> expected = elements;
                std::sort(expected.begin(), expected.end(),
                          [](const std::string& a, const std::string& b) {
                              return static_cast<uint8_t>(a[0]) < static_cast<uint8_t>(b[0]);
                          });

                comparisons = 0;
                std::vector<std::string> sorted = sortedByLibrary(elements, width);
                EXPECT_LE(comparisons, 2 * count * std::log2(count));
                ASSERT_EQ(keysOf(sorted), keysOf(expected));

                // Equal keys may come in any order, but every element is there, whole.
                std::sort(sorted.begin(), sorted.end());
                std::sort(expected.begin(), expected.end());
                ASSERT_EQ(sorted, expected);
            }
        }
    }
}

TEST(HeapSort, NoneOrOneElementIsLeftAloneWithoutComparing) {
    char element[] = {'\x09', 'b', 'c'};
    comparisons = 0;
    stdQsort(nullptr, 0, 3, compareFirstByte);
    stdQsort(element, 1, 3, compareFirstByte);
    EXPECT_EQ(comparisons, 0);
    EXPECT_EQ(std::string(element, 3), "\x09"
                                       "bc");
}

// Two elements: the only child is compared with its parent, child first, once.
TEST(HeapSort, TwoElementsTakeOneComparisonChildFirst) {
    for (const char* pair : {"ab", "ba", "aa"}) {
        char elements[2];
        std::memcpy(elements, pair, 2);
        comparisons = 0;
        stdQsort(elements, 2, 1, compareFirstByte);
        EXPECT_EQ(comparisons, 1) << pair;
        EXPECT_EQ(firstCompared, elements + 1) << pair;
        EXPECT_EQ(secondCompared, elements) << pair;
        EXPECT_LE(elements[0], elements[1]) << pair;
    }
}

// Signed integers with the usual comparison: the sort is qsort's drop-in.
TEST(HeapSort, SortsIntegersAsQsortWould) {
    std::mt19937 random(11);
    std::vector<int32_t> values(10000);
    for (int32_t& value : values)
        value = static_cast<int32_t>(random());
    std::vector<int32_t> expected = values;
    std::sort(expected.begin(), expected.end());
    stdQsort(values.data(), static_cast<int32_t>(values.size()), sizeof(int32_t),
             [](const void* first, const void* second) {
                 int32_t a = *static_cast<const int32_t*>(first);
                 int32_t b = *static_cast<const int32_t*>(second);
                 return (a > b) - (a < b);
             });
    EXPECT_EQ(values, expected);
}

} // namespace
