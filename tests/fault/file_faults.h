// The file seam of the library's os services (os/win32/file_seam.h), as std32_faults.dll
// exports it beside the allocation counter: the n-th open or write of a file fails.
#pragma once

extern "C" {

// The steps that stdFileFaultArm counts.
enum StdFaultStep { STD_FAULT_OPEN, STD_FAULT_WRITE };

// Starts counting the steps of that kind; step number failing (counted from 1) fails. A failing
// write first writes its first `kept` bytes, at most all but one.
void stdFileFaultArm(int step, long failing, unsigned long kept);
// Stops counting: the number of steps counted since stdFileFaultArm, and in *failed whether the
// chosen one was reached and failed.
long stdFileFaultDisarm(int* failed);
// The number of the library's waits (its sleeps) since it was loaded.
long stdFaultWaitCount(void);

} // extern "C"
