// The growable list of the layout writer: a block from stdMalloc/stdRealloc that doubles when
// full. Elements are moved by the reallocation, bytewise, so they must be trivially copyable;
// a list is itself plain data, so it can live in a block from stdMalloc or inside another
// list's element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace std32::layout {

// The four fields of a list: the block, its size in bytes, and capacity and count in elements.
struct ListBlock {
    void* data = nullptr;
    std::uint32_t allocated = 0;
    std::uint32_t capacity = 0;
    std::uint32_t count = 0;
};

// Makes room for one more element (growing to twice the count, at least 1, with the new bytes
// zeroed) and returns the address of the new element, its index in *index when asked; the
// count grows by one. Null, with the list unchanged, when the block cannot be grown.
void* appendElement(ListBlock& list, std::size_t elementSize, std::int32_t* index);
// Releases the block and sets all four fields to 0.
void clearList(ListBlock& list);

template <class T> class GrowableList {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved by stdRealloc");

  public:
    T* append(std::int32_t* index = nullptr) {
        return static_cast<T*>(appendElement(block_, sizeof(T), index));
    }
    void clear() { clearList(block_); }

    bool hasBlock() const { return block_.data != nullptr; }
    std::uint32_t count() const { return block_.count; }
    std::uint32_t capacity() const { return block_.capacity; }
    T& operator[](std::uint32_t i) { return static_cast<T*>(block_.data)[i]; }
    const T& operator[](std::uint32_t i) const { return static_cast<const T*>(block_.data)[i]; }
    T* begin() { return static_cast<T*>(block_.data); }
    T* end() { return begin() + block_.count; }

    // Takes back the last append; the block keeps its capacity.
    void dropLast() {
        if (block_.count > 0)
            --block_.count;
    }
    // Keeps the block and its capacity for reuse; the elements are forgotten, not released.
    void forgetElements() { block_.count = 0; }

  private:
    ListBlock block_;
};

} // namespace std32::layout
