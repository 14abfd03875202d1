// An in-place heap sort with qsort's arguments: no memory, no recursion and no temporary element,
// so it sorts elements of any size and at most about 2 * n * log2(n) comparisons are made
// whatever the input order. The standard library's sorts need the element type, which a caller
// of the flat interface only gives as a size.
#include "std32.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using Compare = int (*)(const void*, const void*);

// Exchanges two elements in place: 32-bit words from the start of both, then the bytes left.
void exchangeBytes(unsigned char* first, unsigned char* second, std::size_t width) {
    for (; width >= 4; width -= 4, first += 4, second += 4) {
        std::uint32_t firstWord;
        std::uint32_t secondWord;
        std::memcpy(&firstWord, first, 4);
        std::memcpy(&secondWord, second, 4);
        std::memcpy(first, &secondWord, 4);
        std::memcpy(second, &firstWord, 4);
    }
    for (; width > 0; --width, ++first, ++second)
        std::swap(*first, *second);
}

// The array seen as a heap: positions count from 1, the children of k are 2k and 2k + 1.
template <std::size_t kFixedWidth> struct Heap {
    unsigned char* base;
    std::size_t runtimeWidth;
    Compare compare;
    std::size_t width() const { return kFixedWidth ? kFixedWidth : runtimeWidth; }

    unsigned char* at(std::size_t position) const { return base + (position - 1) * width(); }
    int compareAt(std::size_t first, std::size_t second) const {
        return compare(at(first), at(second));
    }
    void exchange(std::size_t first, std::size_t second) const {
        exchangeBytes(at(first), at(second), width());
    }

    // Moves the element at k down the heap of size m until no child sorts after it. A parent
    // equal to its larger child stays where it is, so runs of equal elements end the sift early.
    void siftDown(std::size_t k, std::size_t m) const {
        while (2 * k <= m) {
            std::size_t child = 2 * k;
            if (child + 1 > m) {
                if (compareAt(child, k) > 0)
                    exchange(child, k);
                return;
            }
            // The right child on equality. Which child wins is as good as random, so the choice
            // is made by arithmetic rather than by a branch that would often be mispredicted.
            if (compareAt(child, child + 1) <= 0)
                ++child;
            if (compareAt(k, child) >= 0)
                return;
            exchange(k, child);
            k = child;
        }
    }

    void sort(std::size_t n) const {
        for (std::size_t k = n / 2; k >= 1; --k)
            siftDown(k, n);
        for (std::size_t m = n; m > 1;) {
            exchange(1, m);
            --m;
            siftDown(1, m);
        }
    }
};

} // namespace

extern "C" void stdQsort(void* base, int32_t count, int32_t size,
                         int (*compare)(const void* first, const void* second)) {
    if (count < 2 || size < 1)
        return;
    auto* bytes = static_cast<unsigned char*>(base);
    const auto width = static_cast<std::size_t>(size);
    const auto n = static_cast<std::size_t>(count);
    switch (width) {
    default:
        return Heap<0>{bytes, width, compare}.sort(n);
    }
}
