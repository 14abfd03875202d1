// Compiled into test builds only, with STD32_FILE_SEAM (file_seam.h).
#include "os/win32/file_seam.h"

#include <algorithm>
#include <windows.h>

namespace std32::os::seam {

namespace {

struct Fault {
    bool armed = false;
    FileStep step = FileStep::open;
    long nth = 0;
    std::size_t kept = 0;
    long steps = 0;
    bool reached = false;
};

Fault fault;
long waits = 0;

// Counts a step of that kind while armed; true for the one that fails.
bool stepFails(FileStep step) {
    if (!fault.armed || fault.step != step || ++fault.steps != fault.nth)
        return false;
    fault.reached = true;
    return true;
}

} // namespace

void armFileFault(FileStep step, long nth, std::size_t kept) {
    fault = {true, step, nth, kept, 0, false};
}

long disarmFileFault(bool& reached) {
    fault.armed = false;
    reached = fault.reached;
    return fault.steps;
}

bool openFails() {
    if (!stepFails(FileStep::open))
        return false;
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
}

std::size_t writable(std::size_t size) {
    if (size == 0 || !stepFails(FileStep::write))
        return size;
    SetLastError(ERROR_DISK_FULL);
    return std::min(fault.kept, size - 1);
}

bool wholeWriteFails() {
    if (!stepFails(FileStep::write))
        return false;
    SetLastError(ERROR_DISK_FULL);
    return true;
}

void countWait() {
    ++waits;
}

long waitCount() {
    return waits;
}

} // namespace std32::os::seam
