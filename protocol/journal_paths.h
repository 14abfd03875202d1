// The names of the journal's files: the program's local journal, the shared journal its
// setting names, and the shared journal's lock file.
#pragma once

#include <string>
#include <string_view>

namespace std32 {

// The local journal: "<home>\tmp\<program name>.prt"; empty when the program's path is empty
// or the result would not fit in a path.
std::string localJournalPath(std::string_view home, std::string_view programPath);

// The shared journal named by the setting: empty for an empty value, a bare file name in the
// home directory, any other value unchanged.
std::string sharedJournalPath(std::string_view setting, std::string_view home);

// The journal's path with the extension "id": the lock file beside it.
std::string lockFilePath(std::string_view journalPath);

} // namespace std32
