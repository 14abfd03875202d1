// Profile (INI) values by file, section and key, through the platform's private-profile
// calls, with the file placed by the library's path rule.
#include "config/profile_path.h"
#include "core/profile_write.h"
#include "os/os.h"
#include "std32.h"

#include <cstdio>

namespace {

// A null file is taken as the empty name, since a string_view cannot be built from null. On false,
// out is empty and no profile call should follow.
bool profilePath(char (&out)[std32::kPathCapacity], const char* file, int location) {
    return std32::makeProfilePath(out, file ? file : "", location, stdGetHomeDirectory());
}

} // namespace

extern "C" {

int stdGetProfileString(char* buffer, int size, const char* file, const char* section,
                        const char* key, int location, const char* defaultText) {
    char path[std32::kPathCapacity] = {};
    if (!profilePath(path, file, location))
        return std32::copyBounded(buffer, size > 0 ? size : 0, defaultText ? defaultText : "");
    unsigned capacity = size > 0 ? static_cast<unsigned>(size) : 0;
    unsigned length = std32::os::profileString(section, key, defaultText, buffer, capacity, path);
    // A list (of keys, or of sections) ends with two terminators, and the platform gives
    // size - 2 for one that was cut: only a shorter one is known to have fitted.
    if (!section || !key)
        return length + 2 < capacity;
    return length != capacity - 1;
}

int stdGetProfileInt(const char* file, const char* section, const char* key, int location,
                     int defaultValue) {
    char path[std32::kPathCapacity] = {};
    if (!profilePath(path, file, location))
        return defaultValue;
    return std32::os::profileInt(section, key, defaultValue, path);
}

int stdSetProfileString(const char* value, const char* file, const char* section, const char* key,
                        int location) {
    char path[std32::kPathCapacity] = {};
    if (!profilePath(path, file, location))
        return 0;
    return std32::writeProfileValue(section, key, value, path);
}

int stdSetProfileInt(int value, const char* file, const char* section, const char* key,
                     int location) {
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so the number
    // is never cut.
    char text[256] = {};
    std::snprintf(text, sizeof text, "%d", value);
    return stdSetProfileString(text, file, section, key, location);
}

} // extern "C"
