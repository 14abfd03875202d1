// Appending record lines to a journal file that other programs write at the same time.
#pragma once

#include <string_view>

namespace std32 {

// How long a record tries one journal file. Each attempt opens the file and waits at most
// lockWaitMs for the writers' lock; an open that fails is followed by a pause of pauseMs.
struct AppendPatience {
    int attempts;
    unsigned lockWaitMs;
    unsigned pauseMs;
};

// Another program may hold the shared journal for a moment: it gets 4 attempts of about
// 300 ms each before the record is given up for that file.
constexpr AppendPatience kSharedJournalPatience{4, 300, 300};
// The local journal is the program's own file and is opened once; the lock is waited for as
// long as one attempt at the shared journal.
constexpr AppendPatience kLocalJournalPatience{1, 300, 0};

// Appends the bytes to the file with one open, one write under the writers' lock and one
// close; false when the file could not be opened and locked within the patience, or the
// write failed, which leaves the file as it was.
bool appendToJournal(const char* path, std::string_view bytes, const AppendPatience& patience);

} // namespace std32
