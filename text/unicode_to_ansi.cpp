// UTF-16 to the ANSI code. Unlike the other conversions this one goes through the system's
// current ANSI code page rather than the fixed tables, so its result follows the system's
// locale.
#include "os/os.h"
#include "std32.h"

namespace {

int lengthOf(const StdUnicodeChar* text) {
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

} // namespace

extern "C" {

// The destination's capacity is taken as one byte per source code unit, which a single-byte
// code page always fills exactly; a multi-byte one whose text needs more makes the system fail,
// and that failure (0) is the result. No terminator is written.
int stdStrUnicodeToAnsi(char* destination, const StdUnicodeChar* source) {
    if (!destination || !source)
        return 0;
    int length = lengthOf(source);
    return std32::os::wideToAnsi(reinterpret_cast<const char16_t*>(source), length, destination,
                                 length);
}

} // extern "C"
