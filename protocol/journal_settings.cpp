#include "protocol/journal_settings.h"

#include "core/path.h"
#include "protocol/journal.h"
#include "std32.h"

namespace std32 {

namespace {

// File times are kept in steps as coarse as 2 s (FAT), so a second edit within one step may
// leave size and time as they were: a file written less than that before it was read counts
// as changed until it is older.
constexpr std::uint64_t kFileTimeStep = 2 * 10'000'000;

} // namespace

std::string journalPathSetting(const char* key) {
    // One byte more than a path: stdGetProfileString reports a value that fills the buffer,
    // so a value of 259 characters, which fits, is told from a longer one, which is cut.
    char value[kPathCapacity + 1] = {};
    if (!stdGetProfileString(value, sizeof value, kJournalProfile, "Options", key, 0, ""))
        return {};
    return value;
}

bool SettingsWatch::mayHaveChanged() {
    os::FileStamp stamp = os::fileStamp(profilePath_.c_str());
    if (read_ && stamp == *read_ && stamp.lastWrite + kFileTimeStep < readAt_)
        return false;
    read_ = stamp;
    readAt_ = os::systemTime();
    return true;
}

} // namespace std32
