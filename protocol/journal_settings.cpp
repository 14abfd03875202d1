#include "protocol/journal_settings.h"

#include "core/path.h"
#include "std32.h"

namespace std32 {

std::string journalPathSetting(const char* key) {
    // One byte more than a path: stdGetProfileString reports a value that fills the buffer,
    // so a value of 259 characters, which fits, is told from a longer one, which is cut.
    char value[kPathCapacity + 1] = {};
    if (!stdGetProfileString(value, sizeof value, "protocol.ini", "Options", key, 0, ""))
        return {};
    return value;
}

} // namespace std32
