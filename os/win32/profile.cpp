/*
 * Reads and writes the values of INI-style files through the platform's private profile calls.
 */
#include "os/os.h"
#include "os/win32/file_seam.h"

#include <windows.h>

namespace std32::os {

unsigned profileString(const char* section, const char* key, const char* defaultText, char* buffer,
                       unsigned capacity, const char* path) {
    return GetPrivateProfileStringA(section, key, defaultText, buffer, capacity, path);
}

int profileInt(const char* section, const char* key, int defaultValue, const char* path) {
    // The platform takes and returns an unsigned number: a default of -1 goes in as 4294967295 and
    // the cast brings back -1.
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

bool writeProfileString(const char* section, const char* key, const char* value, const char* path) {
    if (seam::openFails() || seam::wholeWriteFails())
        return false;
    return WritePrivateProfileStringA(section, key, value, path) != FALSE;
}

} // namespace std32::os
