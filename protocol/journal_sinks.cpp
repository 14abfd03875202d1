#include "protocol/journal_sinks.h"

#include "os/os.h"
#include "protocol/journal_lock.h"
#include "protocol/journal_settings.h"
#include "protocol/record_line.h"
#include "std32.h"

#include <exception>

namespace std32 {

namespace {

// Another program may hold the shared journal for a moment: it gets 4 tries 300 ms apart
// before the record is given up for that file.
constexpr int kOpenAttempts = 4;
constexpr unsigned kOpenRetryMs = 300;

bool fileExists(const char* path) {
    return os::pathKind(path) != os::PathKind::missing;
}

const LockFileServices kSystemLockServices = {os::deleteFile, fileExists, os::lastError,
                                              os::sleepMilliseconds, stdMessageBox};

} // namespace

bool appendJournalLine(const char* path, const std::string& line) {
    os::AppendFile* file = os::openForAppend(path);
    if (!file)
        return false;
    bool written = os::appendOnce(file, diskBytes(line));
    os::closeAppendFile(file);
    return written;
}

bool PrtSharedSink::Prepare() {
    path_ = sharedJournalPath(journalPathSetting("Path"), stdGetHomeDirectory());
    return true;
}

bool PrtSharedSink::WriteLine(const std::string& line) {
    if (path_.empty())
        return true;
    try {
        std::string bytes = diskBytes(line);
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (os::AppendFile* file = os::openForAppend(path_.c_str())) {
                os::appendOnce(file, bytes);
                os::closeAppendFile(file);
                return true;
            }
            os::sleepMilliseconds(kOpenRetryMs);
        }
    } catch (const std::exception& error) {
        stdMessageBox(error.what(), journalCaption(), STD_MB_OK);
    }
    return false;
}

bool PrtSharedSink::Unlock() {
    if (path_.empty())
        return true;
    return removeJournalLock(lockFilePath(path_), kSystemLockServices);
}

} // namespace std32
