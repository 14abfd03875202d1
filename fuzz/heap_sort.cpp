// The heap sort on elements of 1 to 40 bytes ordered by their first byte, so that equal keys
// with different bytes behind them are common: the result is sorted, holds the same elements,
// and took at most 2 * n * log2(n) comparisons. The array is a heap block of exactly its size.
#include "fuzz_check.h"
#include "std32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

long comparisons = 0;

int byFirstByte(const void* first, const void* second) {
    ++comparisons;
    return *static_cast<const std::uint8_t*>(first) - *static_cast<const std::uint8_t*>(second);
}

std::vector<std::string> elementsOf(const std::uint8_t* base, std::size_t count,
                                    std::size_t width) {
    std::vector<std::string> elements;
    for (std::size_t i = 0; i < count; ++i)
        elements.emplace_back(reinterpret_cast<const char*>(base + i * width), width);
    return elements;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    auto width = input.ConsumeIntegralInRange<std::size_t>(1, 40);
    std::vector<std::uint8_t> bytes = input.ConsumeRemainingBytes<std::uint8_t>();
    std::size_t count = bytes.size() / width;
    auto array = std::make_unique<std::uint8_t[]>(count * width);
    std::copy_n(bytes.begin(), count * width, array.get());
    std::vector<std::string> before = elementsOf(array.get(), count, width);

    comparisons = 0;
    stdQsort(array.get(), static_cast<std::int32_t>(count), static_cast<std::int32_t>(width),
             byFirstByte);

    std::vector<std::string> after = elementsOf(array.get(), count, width);
    fuzz::require(std::is_sorted(after.begin(), after.end(),
                                 [](const std::string& a, const std::string& b) {
                                     return static_cast<std::uint8_t>(a[0]) <
                                            static_cast<std::uint8_t>(b[0]);
                                 }),
                  "the elements are not in order");
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    fuzz::require(before == after, "the elements are not those given");
    double bound = count > 1 ? 2 * count * std::log2(count) : 0;
    fuzz::require(comparisons <= bound, "more comparisons than the bound");
    return 0;
}
