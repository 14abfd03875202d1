// The library's heap interface: the C heap, with no bookkeeping of its own.
#include "core/allocation_seam.h"
#include "std32.h"

#include <cstdlib>
#include <cstring>

#ifdef STD32_ALLOCATION_SEAM
bool (*std32::seam::failAllocation)() = nullptr;
#endif

extern "C" {

void* stdMalloc(uint32_t size) {
    if (std32::seam::allocationFails())
        return nullptr;
    return std::malloc(size);
}

// A size of 0 keeps a one-byte block: realloc would free the block and answer null, which a
// caller reads as "no room, old block untouched".
void* stdRealloc(void* block, uint32_t size) {
    if (std32::seam::allocationFails())
        return nullptr;
    return std::realloc(block, size ? size : 1);
}

void stdFree(void* block) {
    std::free(block);
}

void stdFreeX(void** block) {
    if (block && *block) {
        stdFree(*block);
        *block = nullptr;
    }
}

// Front to back in the contract; the regions never overlap, so memcpy is the same copy.
void stdMemcpy(void* destination, const void* source, uint32_t count) {
    std::memcpy(destination, source, count);
}

void stdGetMemInfo(void) {}

} // extern "C"
