// The run-time's printf formatting for the native build of the platform-neutral code, its
// tests and benchmarks.
#include "os/os.h"

#include <algorithm>
#include <cstdio>

namespace std32::os {

int formatText(char* buffer, std::size_t capacity, const char* format, va_list arguments) {
    int length = std::vsnprintf(buffer, capacity, format, arguments);
    if (length < 0) {
        buffer[0] = '\0';
        return -1;
    }
    return std::min(length, static_cast<int>(capacity) - 1);
}

} // namespace std32::os
