// The entries of one directory that match a wildcard pattern, as the platform enumerates them,
// without "." and "..". The enumeration stays open while the walk of its directory goes on and
// is closed when the object goes.
#pragma once

#include "os/os.h"

#include <cstring>
#include <string>

namespace std32 {

class DirectoryEntries {
  public:
    // pattern: a directory, a backslash and the wildcards.
    explicit DirectoryEntries(const std::string& pattern)
        : start_(os::findFirstEntry(pattern.c_str(), search_, entry_)) {}
    ~DirectoryEntries() {
        if (start_ == os::SearchStart::found)
            os::closeEntrySearch(search_);
    }
    DirectoryEntries(const DirectoryEntries&) = delete;
    DirectoryEntries& operator=(const DirectoryEntries&) = delete;

    // The directory is missing or cannot be read; an empty one is not a failure.
    bool failed() const { return start_ == os::SearchStart::failed; }

    // Moves to the next entry; false when there is none.
    bool next() {
        if (start_ != os::SearchStart::found)
            return false;
        do {
            if (firstPending_)
                firstPending_ = false;
            else if (!os::findNextEntry(search_, entry_))
                return false;
        } while (isDotEntry());
        return true;
    }

    const char* name() const { return entry_.name; }
    bool isDirectory() const { return entry_.isDirectory; }
    // A symbolic link or junction: never walked into, since it may lead out of the tree or
    // back into it.
    bool isLink() const { return entry_.isLink; }

  private:
    bool isDotEntry() const {
        return std::strcmp(entry_.name, ".") == 0 || std::strcmp(entry_.name, "..") == 0;
    }

    os::EntrySearch* search_ = nullptr;
    os::FoundEntry entry_ = {};
    os::SearchStart start_;
    bool firstPending_ = true;
};

} // namespace std32
