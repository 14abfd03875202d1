#include "allocation_counter.h"

#include "core/allocation_seam.h"

#include <cstdlib>
#include <new>

namespace {

struct Counter {
    bool armed = false;
    long failing = 0;
    long allocations = 0;
    bool failed = false;
};

Counter counter;

bool thisAllocationFails() {
    if (!counter.armed || ++counter.allocations != counter.failing)
        return false;
    counter.failed = true;
    return true;
}

void* allocate(std::size_t size) {
    return thisAllocationFails() ? nullptr : std::malloc(size ? size : 1);
}

void* allocateOrThrow(std::size_t size) {
    void* block = allocate(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

extern "C" {

void stdFaultArm(long failing) {
    counter = {true, failing, 0, false};
    std32::seam::failAllocation = thisAllocationFails;
}

long stdFaultDisarm(int* failed) {
    std32::seam::failAllocation = nullptr;
    counter.armed = false;
    if (failed)
        *failed = counter.failed;
    return counter.allocations;
}

} // extern "C"

// Operator new and delete of the program (or of the DLL, which links its own C++ run-time), so
// that the count reaches the allocations of the standard library's containers too. Aligned
// forms are left to the run-time.
void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
