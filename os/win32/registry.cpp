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
    // One byte is held back so that the text is terminated even when the stored value is not.
    DWORD size = static_cast<DWORD>(capacity - 1);
    LONG status =
        RegQueryValueExA(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        buffer[0] = '\0';
        return false;
    }
    buffer[size] = '\0';
    return true;
}

} // namespace std32::os
