#include "core/profile_write.h"

#include "core/profile_lock.h"
#include "os/os.h"

#include <string_view>

namespace std32 {

namespace {

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// What the file's lines can hold: a line break in any of the three would start a line of its
// own (a planted section or key); a "=" in a key would move its end, a key that starts with "["
// or ";" (after the blanks the writer drops) reads as a header or a comment, and a "]" ends a
// section's name early. A null section, key or value is a deletion, and allowed.
bool fitsOnItsLine(const char* section, const char* key, const char* value) {
    if (section &&
        (hasLineBreak(section) || std::string_view(section).find(']') != std::string_view::npos))
        return false;
    if (key) {
        std::string_view name(key);
        std::size_t first = name.find_first_not_of(" \t");
        if (hasLineBreak(name) || name.find('=') != std::string_view::npos ||
            (first != std::string_view::npos && (name[first] == '[' || name[first] == ';')))
            return false;
    }
    return !value || !hasLineBreak(value);
}

} // namespace

bool writeProfileValue(const char* section, const char* key, const char* value, const char* path) {
    if (!fitsOnItsLine(section, key, value))
        return false;
    ProfileFileLock lock(path);
    return lock.mayWrite() && os::writeProfileString(section, key, value, path);
}

} // namespace std32
