// The journal's settings in section Options of protocol.ini.
#pragma once

#include "os/os.h"

#include <cstdint>
#include <optional>
#include <string>

namespace std32 {

// The value of a key that names a file (Path, EvnTablePath); empty when the key is missing or
// empty, and also when the value is too long for a path, since a cut value would name another
// file.
std::string journalPathSetting(const char* key);

// Tells whether the journal's profile may have changed since its settings were last read, by
// its file's existence, size and last-write time, which cost much less to look at than a
// setting.
class SettingsWatch {
  public:
    explicit SettingsWatch(std::string profilePath) : profilePath_(std::move(profilePath)) {}
    // True when the settings must be read again, which the caller then does at once.
    bool mayHaveChanged();

  private:
    std::string profilePath_;
    std::optional<os::FileStamp> read_;
    std::uint64_t readAt_ = 0;
};

} // namespace std32
