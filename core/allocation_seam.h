// The test seam of the library's heap: in the native build, which is test code only, a test
// can make any stdMalloc or stdRealloc fail. The DLL is built without it.
#pragma once

namespace std32::seam {

#ifdef STD32_ALLOCATION_SEAM
// Asked before every stdMalloc and stdRealloc when set: true makes that call fail.
extern bool (*failAllocation)();

inline bool allocationFails() {
    return failAllocation && failAllocation();
}
#else
constexpr bool allocationFails() {
    return false;
}
#endif

} // namespace std32::seam
