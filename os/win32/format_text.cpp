#include "os/os.h"

#include <cstdio>

namespace std32::os {

// msvcrt's _vsnprintf, which the suite's MSVC-built programs format with (libstdc++ makes
// std::vsnprintf MinGW's own formatter, which writes other exponents, pointers and long
// doubles). It writes no terminator when the text fills the buffer, and gives -1 both for a
// text that does not fit and for one it cannot format; _vscprintf tells the two apart.
int formatText(char* buffer, std::size_t capacity, const char* format, va_list arguments) {
    va_list again;
    va_copy(again, arguments);
    int length = _vsnprintf(buffer, capacity - 1, format, arguments);
    buffer[capacity - 1] = '\0';
    if (length < 0 && _vscprintf(format, again) >= 0)
        length = static_cast<int>(capacity) - 1;
    va_end(again);
    if (length < 0)
        buffer[0] = '\0';
    return length;
}

} // namespace std32::os
