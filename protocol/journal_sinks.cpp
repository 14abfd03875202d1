#include "protocol/journal_sinks.h"

#include "core/path.h"
#include "os/os.h"
#include "protocol/journal_caption.h"
#include "protocol/journal_lock.h"
#include "protocol/journal_paths.h"
#include "protocol/record_line.h"
#include "std32.h"

#include <cstdint>
#include <exception>
#include <string_view>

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

// Writers of the journal hold a lock on a byte range far past any data while they write:
// where the platform's append takes two steps (Wine finds the end, then writes there), two
// processes could otherwise write at the same end. The range is never read or written, so
// the lock keeps out only other writers of the journal.
constexpr std::uint64_t kWriterLockOffset = std::uint64_t{0x7fffffff} << 32;
constexpr std::uint64_t kWriterLockLength = 1;

bool appendUnderWriterLock(os::AppendFile* file, std::string_view bytes) {
    bool locked = os::lockBytes(file, kWriterLockOffset, kWriterLockLength);
    bool whole = os::appendOnce(file, bytes);
    if (locked)
        os::unlockBytes(file, kWriterLockOffset, kWriterLockLength);
    return whole;
}

} // namespace

bool appendJournalLine(const char* path, const std::string& line) {
    os::AppendFile* file = os::openForAppend(path);
    if (!file)
        return false;
    bool written = appendUnderWriterLock(file, diskBytes(line));
    os::closeAppendFile(file);
    return written;
}

bool PrtSharedSink::Prepare() {
    char setting[kPathCapacity] = {};
    stdGetProfileString(setting, sizeof setting, "protocol.ini", "Options", "Path", 0, "");
    path_ = sharedJournalPath(setting, stdGetHomeDirectory());
    return true;
}

bool PrtSharedSink::WriteLine(const std::string& line) {
    if (path_.empty())
        return true;
    try {
        std::string bytes = diskBytes(line);
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (os::AppendFile* file = os::openForAppend(path_.c_str())) {
                appendUnderWriterLock(file, bytes);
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
