#include "os/os.h"

#include <windows.h>

namespace std32::os {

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
    return true;
}

} // namespace std32::os
