#include "os/os.h"

#include <windows.h>

#include <cstring>

namespace std32::os {

namespace {

// Environment variables in the text (such as %USERNAME%) replaced by their values. The platform
// cannot expand a text into itself, so it is copied aside first, on the stack: a connection is
// looked up without memory from the heap. A text longer than a path is not expanded.
[[nodiscard]] bool expandInPlace(char* text, std::size_t capacity) {
    char unexpanded[MAX_PATH];
    std::size_t length = std::strlen(text);
    DWORD needed = 0;
    if (length < sizeof unexpanded) {
        std::memcpy(unexpanded, text, length + 1);
        needed = ExpandEnvironmentStringsA(unexpanded, text, static_cast<DWORD>(capacity));
    }
    if (needed == 0 || needed > capacity) {
        text[0] = '\0';
        return false;
    }
    return true;
}

} // namespace

bool userSettingString(const char* key, const char* value, char* buffer, std::size_t capacity) {
    if (capacity == 0)
        return false;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(capacity);
    LONG status =
        RegQueryValueExA(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(opened);
    // A value stored without its terminator is terminated here, which needs a byte to spare.
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) ||
        (size == capacity && buffer[size - 1] != '\0')) {
        buffer[0] = '\0';
        return false;
    }
    if (size < capacity)
        buffer[size] = '\0';
    return type == REG_SZ || expandInPlace(buffer, capacity);
}

} // namespace std32::os
