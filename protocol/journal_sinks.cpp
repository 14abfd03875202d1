/*
 * Appends record lines to the program's own journal and to the shared one, whose path is as fresh
 * as the last Prepare, so Prepare must come before WriteLine and Unlock.
 */
#include "protocol/journal_sinks.h"

#include "os/os.h"
#include "protocol/journal_append.h"
#include "protocol/journal_caption.h"
#include "protocol/journal_lock.h"
#include "protocol/journal_paths.h"
#include "protocol/journal_settings.h"
#include "protocol/record_line.h"
#include "std32.h"

#include <exception>

namespace std32 {

namespace {

bool fileExists(const char* path) {
    return os::pathKind(path) != os::PathKind::missing;
}

const LockFileServices kSystemLockServices = {os::deleteFile, fileExists, os::lastError,
                                              os::sleepMilliseconds, stdMessageBox};

} // namespace

bool appendToLocalJournal(const std::string& path, const std::string& line) {
    return !path.empty() && appendToJournal(path.c_str(), diskBytes(line), kLocalJournalPatience);
}

bool PrtSharedSink::Prepare() {
    // The file's stamp is taken before Path is read, so an edit made in between still counts as a
    // change at the next record.
    reread_ = settings_.mayHaveChanged();
    if (reread_)
        path_ = sharedJournalPath(journalPathSetting("Path"), stdGetHomeDirectory());
    return true;
}

bool PrtSharedSink::WriteLine(const std::string& line) {
    // No shared journal is configured: nothing to write counts as success.
    if (path_.empty())
        return true;
    // Only an exception brings up the message box; an append that runs out of attempts just
    // returns false.
    try {
        return appendToJournal(path_.c_str(), diskBytes(line), kSharedJournalPatience);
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
