/*
 * Builds journal file names from a home directory, a program path or a setting, purely as text and
 * without looking at the disk. An empty result means that there is no usable path, so callers test
 * for it.
 */
#include "protocol/journal_paths.h"

#include "core/path.h"

namespace std32 {

namespace {

std::string joined(const PathParts& parts) {
    char path[kPathCapacity];
    return makePath(path, sizeof path, parts) ? path : "";
}

} // namespace

std::string localJournalPath(std::string_view home, std::string_view programPath) {
    if (programPath.empty())
        return {};
    std::string directory = joinPath(home, "tmp\\");
    PathParts program = splitPath(programPath);
    return joined({{}, directory, program.name, "prt"});
}

std::string sharedJournalPath(std::string_view setting, std::string_view home) {
    PathParts parts = splitPath(setting);
    if (setting.empty())
        return {};
    // A bare all.prt goes to the home directory, while tmp\all.prt has a folder and is returned as
    // written.
    if (parts.drive.empty() && parts.directory.empty())
        return joined({{}, joinPath(home, ""), parts.name, parts.extension});
    return std::string(setting);
}

// Drive, folder and name are kept: all.prt and all.log share the lock file all.id.
std::string lockFilePath(std::string_view journalPath) {
    PathParts parts = splitPath(journalPath);
    parts.extension = "id";
    return joined(parts);
}

} // namespace std32
