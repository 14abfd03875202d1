#include "protocol/journal_append.h"

#include "os/os.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <tuple>

namespace std32 {

namespace {

// Writers of a journal lock one byte far past any data while they write. Windows appends in one
// step, but Wine takes two (it reads the file's size, then writes at that offset), and two
// processes could otherwise write at the same end, one overwriting the other. The byte is never
// read or written, so the lock keeps out only the journal's writers, and a program holding the
// whole file locked.
constexpr std::uint64_t kWritersByte = 0x7fffffff00000000;
// A writer holds the lock for one write only, so it is asked for again every millisecond.
constexpr unsigned kLockPollMs = 1;

bool lockWithin(os::AppendFile* file, unsigned waitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!os::tryLockBytes(file, kWritersByte, 1)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        os::sleepMilliseconds(kLockPollMs);
    }
    return true;
}

// A write that fails part way, as on a full disk, is cut back to where the file ended while
// the lock is still held: the next record, of this program or another, then starts on a line
// of its own instead of joining the fragment. A file whose end cannot be read is not written.
bool writeWholeOrNothing(const char* path, os::AppendFile* file, std::string_view bytes) {
    std::uint64_t end = 0;
    if (!os::appendFileSize(file, end))
        return false;
    if (os::appendOnce(file, bytes))
        return true;
    // The failure is reported either way; a cut that fails too leaves the fragment.
    std::ignore = os::truncateFile(path, end);
    return false;
}

// Whether the write succeeded; nothing when the lock was not obtained in time. The lock is
// released by closing the file, which follows at once: the system drops a file object's locks
// when it is closed, and an unlock of its own would cost another call into the system as dear
// as the lock (under Wine, a round trip to its server).
std::optional<bool> appendLocked(const char* path, os::AppendFile* file, std::string_view bytes,
                                 unsigned waitMs) {
    if (!lockWithin(file, waitMs))
        return std::nullopt;
    return writeWholeOrNothing(path, file, bytes);
}

} // namespace

bool appendToJournal(const char* path, std::string_view bytes, const AppendPatience& patience) {
    for (int attempt = 0; attempt < patience.attempts; ++attempt) {
        if (os::AppendFile* file = os::openForAppend(path)) {
            std::optional<bool> written = appendLocked(path, file, bytes, patience.lockWaitMs);
            os::closeAppendFile(file);
            if (written)
                return *written;
        } else {
            os::sleepMilliseconds(patience.pauseMs);
        }
    }
    return false;
}

} // namespace std32
