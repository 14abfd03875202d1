// The test seam of the file services: in test builds (STD32_FILE_SEAM) a test makes the n-th
// open or the n-th write of a file fail, as a file that someone holds or a disk that fills up
// does. The services of this folder that open and write files ask it at each step. The
// product DLL is built without it: the questions are then constants that the compiler folds.
#pragma once

#include <cstddef>

namespace std32::os::seam {

enum class FileStep { open, write };

#ifdef STD32_FILE_SEAM
// Arms the fault: the nth step of that kind from now, counted from 1, fails. A failing write
// first writes its first `kept` bytes, at most all but one. One fault is armed at a time, and
// the services are asked from one thread.
void armFileFault(FileStep step, long nth, std::size_t kept);
// Disarms it: the number of steps of the armed kind since armFileFault, and in reached whether
// the failing one was among them.
long disarmFileFault(bool& reached);

// Asked before each open of a file for writing: true makes the open fail, with the platform's
// "access denied" as the last error.
bool openFails();
// Asked before each write of size bytes: how many of them to write; fewer, with "disk full" as
// the last error, when this write fails. A write of no bytes has nothing to lose and is not
// counted.
std::size_t writable(std::size_t size);
// Asked by the platform's calls that write a whole file in one go (a copy, a profile value),
// which write all or nothing: true makes the call fail, with "disk full", writing nothing.
bool wholeWriteFails();
// Told of each wait of sleepMilliseconds; waitCount is their number so far, so that a test sees
// how often an operation waited without timing it.
void countWait();
long waitCount();
#else
constexpr bool openFails() {
    return false;
}
constexpr std::size_t writable(std::size_t size) {
    return size;
}
constexpr bool wholeWriteFails() {
    return false;
}
constexpr void countWait() {}
#endif

} // namespace std32::os::seam
