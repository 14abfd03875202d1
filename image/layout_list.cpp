#include "image/layout_list.h"

#include "std32.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace std32::layout {

namespace {

// The new capacity for a full list: twice the count, at least 1. Zero when the new block's size
// would not fit the 32-bit size of stdRealloc.
std::uint32_t grownCapacity(std::uint32_t count, std::size_t elementSize) {
    constexpr std::uint64_t kLargestBlock = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t capacity = std::max<std::uint64_t>(2ull * count, 1);
    return capacity * elementSize <= kLargestBlock ? static_cast<std::uint32_t>(capacity) : 0;
}

bool grow(ListBlock& list, std::size_t elementSize) {
    std::uint32_t capacity = grownCapacity(list.count, elementSize);
    if (capacity == 0)
        return false;
    auto size = static_cast<std::uint32_t>(capacity * elementSize);
    void* block = stdRealloc(list.data, size);
    if (!block)
        return false;
    if (size > list.allocated)
        std::memset(static_cast<char*>(block) + list.allocated, 0, size - list.allocated);
    list.data = block;
    list.allocated = size;
    list.capacity = capacity;
    return true;
}

} // namespace

void* appendElement(ListBlock& list, std::size_t elementSize, std::int32_t* index) {
    if (list.count == list.capacity && !grow(list, elementSize))
        return nullptr;
    if (index)
        *index = static_cast<std::int32_t>(list.count);
    return static_cast<char*>(list.data) + list.count++ * elementSize;
}

void clearList(ListBlock& list) {
    stdFree(list.data);
    list = ListBlock{};
}

} // namespace std32::layout
