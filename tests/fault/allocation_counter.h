// The allocation counter of the fault tests: while armed it counts every stdMalloc, stdRealloc
// and operator new, and makes the chosen one fail (null, or std::bad_alloc from new). It is
// compiled into the native fault-test program and, for the walks under Wine, into
// std32_faults.dll, a copy of the DLL that exports these two functions as well.
#pragma once

extern "C" {

// Starts counting; allocation number failing (counted from 1) is the one that fails.
void stdFaultArm(long failing);
// Stops counting: the number of allocations since stdFaultArm, and in *failed whether the
// chosen one was reached and failed.
long stdFaultDisarm(int* failed);

} // extern "C"
