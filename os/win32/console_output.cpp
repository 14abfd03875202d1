#include "os/os.h"

#include <windows.h>

#include <vector>

namespace std32::os {

bool standardOutputIsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool writeUtf8ToConsole(const char* text, int length) {
    if (length <= 0)
        return true;
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
    if (units <= 0)
        return false;
    std::vector<wchar_t> wide(static_cast<std::size_t>(units));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, wide.data(), units);
    HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    for (int done = 0; done < units;) {
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(units - done), &written,
                           nullptr) ||
            written == 0)
            return false;
        done += static_cast<int>(written);
    }
    return true;
}

} // namespace std32::os
