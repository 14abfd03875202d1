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
// Two positions of the heap never overlap, which the restrict qualifiers tell the compiler so
// that it may move several words at once.
void exchangeBytes(unsigned char* __restrict first, unsigned char* __restrict second,
                   std::size_t width) {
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
// kFixedWidth, when not 0, is the element size known at compile time, for which the compiler
// unrolls the exchange and turns the position arithmetic into shifts.
template <std::size_t kFixedWidth> class Heap {
  public:
    Heap(unsigned char* base, std::size_t width, Compare compare)
        : base_(base), width_(width), compare_(compare) {}

    void sort(std::size_t n) const {
        for (std::size_t k = n / 2; k >= 1; --k)
            siftDown(k, n);
        for (std::size_t m = n; m > 1;) {
            exchange(1, m);
            --m;
            siftDown(1, m);
        }
    }

  private:
    std::size_t width() const { return kFixedWidth ? kFixedWidth : width_; }
    unsigned char* at(std::size_t position) const { return base_ + (position - 1) * width(); }
    int compareAt(std::size_t first, std::size_t second) const {
        return compare_(at(first), at(second));
    }
    void exchange(std::size_t first, std::size_t second) const {
        exchangeBytes(at(first), at(second), width());
    }

    // Moves the element at k down the heap of size m until no child sorts after it. A parent
    // equal to its larger child stays where it is, so runs of equal elements end the sift early.
    void siftDown(std::size_t k, std::size_t m) const {
        while (2 * k <= m) {
            std::size_t child = 2 * k;
            // The grandchildren (from 4k) and great-grandchildren (from 8k) lie side by side;
            // asking for them now overlaps their fetch from memory with the comparisons of the
            // levels above (the standard library has no prefetch, hence the compiler's built-in).
            if (k <= m / 4)
                __builtin_prefetch(at(4 * k));
            if (k <= m / 8)
                __builtin_prefetch(at(8 * k));
            if (child + 1 > m) {
                if (compareAt(child, k) > 0)
                    exchange(child, k);
                return;
            }
            // The right child on equality. A branch rather than arithmetic: in a heap larger than
            // the cache, the predicted path lets the loads of the next level start before this
            // comparison returns, which outweighs the mispredictions.
            if (compareAt(child, child + 1) <= 0)
                ++child;
            if (compareAt(k, child) >= 0)
                return;
            exchange(k, child);
            k = child;
        }
    }

    unsigned char* const base_;
    const std::size_t width_;
    const Compare compare_;
};

// Element sizes that are small multiples of 4 (integers, pointers, small records) are the
// common ones; each has a sort of its own, the others share the one for any size.
constexpr std::size_t kLargestFixedWidth = 32;

template <std::size_t kWidth = 4>
void sortByWidth(unsigned char* base, std::size_t n, std::size_t width, Compare compare) {
    if constexpr (kWidth > kLargestFixedWidth) {
        Heap<0>(base, width, compare).sort(n);
    } else if (width == kWidth) {
        Heap<kWidth>(base, width, compare).sort(n);
    } else {
        sortByWidth<kWidth + 4>(base, n, width, compare);
    }
}

} // namespace

extern "C" void stdQsort(void* base, int32_t count, int32_t size,
                         int (*compare)(const void* first, const void* second)) {
    if (count < 2 || size < 1)
        return;
    sortByWidth(static_cast<unsigned char*>(base), static_cast<std::size_t>(count),
                static_cast<std::size_t>(size), compare);
}
