/*
 * Passes C calls on to the library's file seam, converting between plain ints and its C++ types.
 */
#include "file_faults.h"

#include "os/win32/file_seam.h"

namespace seam = std32::os::seam;

extern "C" {

void stdFileFaultArm(int step, long failing, unsigned long kept) {
    // Any value but STD_FAULT_OPEN counts as a write.
    seam::armFileFault(step == STD_FAULT_OPEN ? seam::FileStep::open : seam::FileStep::write,
                       failing, kept);
}

long stdFileFaultDisarm(int* failed) {
    bool reached = false;
    long steps = seam::disarmFileFault(reached);
    // Null is allowed: the caller then gets only the count.
    if (failed)
        *failed = reached;
    return steps;
}

long stdFaultWaitCount(void) {
    return seam::waitCount();
}

} // extern "C"
