#include "allocation_failure.h"

#include "core/allocation_seam.h"

#include <cstdlib>
#include <new>

namespace fault {

namespace {

// The walk of the living FailingAllocation, or null while allocations are not counted.
AllocationWalk* counting = nullptr;
long allocations = 0;
bool failed = false;

// Every walk of a test has fewer allocations than this; more means the walk does not end.
constexpr long kLongestWalk = 100000;

bool thisAllocationFails() {
    if (!counting)
        return false;
    if (++allocations != counting->failing())
        return false;
    failed = true;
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

bool AllocationWalk::next() {
    if (failing_ > 0 && !failed_)
        return false;
    if (++failing_ > kLongestWalk)
        std::abort();
    return true;
}

FailingAllocation::FailingAllocation(AllocationWalk& walk) : walk_(walk) {
    allocations = 0;
    failed = false;
    counting = &walk;
    std32::seam::failAllocation = thisAllocationFails;
}

FailingAllocation::~FailingAllocation() {
    std32::seam::failAllocation = nullptr;
    counting = nullptr;
    walk_.allocations_ = allocations;
    walk_.failed_ = failed;
}

} // namespace fault

// The program's operator new and delete, so that the walk reaches the allocations of the
// standard library's containers too. Aligned forms are left to the run-time.
void* operator new(std::size_t size) {
    return fault::allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return fault::allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return fault::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return fault::allocate(size);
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
