// Removal of the shared journal's lock file, asking the user when it takes long.
#pragma once

#include <cstdint>
#include <string>

namespace std32 {

// What the removal needs of the system; the library passes its os services, so the waiting
// and asking can be followed without real files.
struct LockFileServices {
    bool (*remove)(const char* path);
    bool (*exists)(const char* path);
    std::uint32_t (*lastError)();
    void (*sleep)(unsigned milliseconds);
    int (*messageBox)(const char* text, const char* caption, int style);
};

// Deletes the lock file, then makes sure it is gone. Each step retries every 200 ms; after
// more than 3 s it asks with Retry and Cancel: Cancel gives false, Retry waits again.
bool removeJournalLock(const std::string& lockPath, const LockFileServices& services);

} // namespace std32
