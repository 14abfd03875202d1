// Directory trees: make sure a directory exists, and delete, move or copy a whole tree. The
// trees are walked one level per call, the file operations doing the work on each file. A walk
// never stops at the first failure: every entry is tried and the overall outcome reported.
#include "core/guard.h"
#include "core/path.h"
#include "files/directory_entries.h"
#include "files/file_operations.h"
#include "os/os.h"
#include "std32.h"

#include <string>

namespace {

// A directory that is briefly held by someone else (a scanner, a virus checker) is given about
// two seconds to be released before a move gives up on removing its source.
constexpr int kRemovalAttempts = 20;
constexpr unsigned kRemovalWaitMs = 100;

bool isEmpty(const char* path) {
    return path == nullptr || path[0] == '\0';
}

// The tree operations' private copy of a directory path, ending with a backslash, so that an
// entry's full path is this text followed by the entry's name.
std::string asFolder(const char* path) {
    return std32::joinPath(path, "");
}

// The folder without the backslash asFolder added, as the directory services want it.
std::string withoutTrailingBackslash(std::string folder) {
    folder.pop_back();
    return folder;
}

bool removeWithRetries(const std::string& directory) {
    for (int attempt = 0; attempt < kRemovalAttempts; ++attempt) {
        if (std32::os::removeDirectory(directory.c_str()))
            return true;
        std32::os::sleepMilliseconds(kRemovalWaitMs);
    }
    return false;
}

// Links (symbolic links, junctions) are never deleted, moved or walked into: on some systems
// (Wine among them) the file services would act on what a link points to, which may lie
// outside the tree. The delete and the move leave a link where it is and report the tree as
// not wholly done; the copy copies a file link's content as a file and leaves a folder link out.

int deleteTree(const std::string& folder) {
    int result = 1;
    {
        std32::DirectoryEntries entries(folder + "*.*");
        while (entries.next()) {
            std::string entry = folder + entries.name();
            bool deleted =
                !entries.isLink() && (entries.isDirectory() ? deleteTree(entry + "\\") != 0
                                                            : std32::deleteFile(entry.c_str()));
            if (!deleted)
                result = 0;
        }
    }
    return std32::os::removeDirectory(withoutTrailingBackslash(folder).c_str()) ? result : 0;
}

// A target that cannot be made, or a source that cannot be read, ends the move before anything
// of the source is touched; a target made for a source that cannot be read is removed again.
int moveTree(const std::string& source, const std::string& target) {
    if (source == target || stdCheckDirectory(target.c_str(), 0))
        return 0;
    if (!stdCheckDirectory(target.c_str(), 1))
        return 0;
    int result = 1;
    {
        std32::DirectoryEntries entries(source + "*.*");
        if (entries.failed()) {
            std32::os::removeDirectory(withoutTrailingBackslash(target).c_str());
            return 0;
        }
        while (entries.next()) {
            std::string from = source + entries.name();
            std::string to = target + entries.name();
            bool moved = !entries.isLink() &&
                         (entries.isDirectory() ? moveTree(from + "\\", to + "\\") != 0
                                                : std32::moveFile(from.c_str(), to.c_str()));
            if (!moved)
                result = 0;
        }
    }
    if (!removeWithRetries(withoutTrailingBackslash(source)))
        result = 0;
    return result;
}

// A source that cannot be read counts as a failure: otherwise a missing source would be
// reported as copied, with an empty target made for it.
int copyTree(const std::string& source, const std::string& target) {
    if (source == target)
        return 0;
    bool existed = std32::os::accessCheck(target.c_str(), 0) == 0;
    bool ready = stdCheckDirectory(target.c_str(), 1) != 0;
    bool created = ready && !existed;
    int result = ready ? 1 : 0;
    {
        std32::DirectoryEntries entries(source + "*.*");
        if (entries.failed())
            result = 0;
        while (entries.next()) {
            std::string from = source + entries.name();
            std::string to = target + entries.name();
            if (entries.isDirectory()) {
                if (!entries.isLink() && !copyTree(from + "\\", to + "\\"))
                    result = 0;
            } else if (!std32::copyFile(from.c_str(), to.c_str())) {
                stdSetError(static_cast<int32_t>(std32::os::lastError()), nullptr, nullptr, 0, 0);
                result = 0;
            }
        }
    }
    // No partial copy is left behind; a target that was there before is the caller's.
    if (result == 0 && created)
        deleteTree(target);
    return result;
}

std::string lowerFullPath(const std::string& path) {
    char full[std32::kPathCapacity];
    if (!std32::os::fullPath(path.c_str(), full, sizeof full))
        return {};
    std::string folded = asFolder(full);
    std32::os::lowerCaseAnsi(folded);
    return folded;
}

// A target that is the source or lies inside it (compared as full paths, without letter case)
// would be walked while it grows, burying the tree ever deeper. A path whose full form cannot
// be had is refused too.
bool isInside(const std::string& target, const std::string& source) {
    std::string folder = lowerFullPath(source);
    std::string inner = lowerFullPath(target);
    return folder.empty() || inner.empty() || inner.compare(0, folder.size(), folder) == 0;
}

} // namespace

extern "C" {

int stdCheckDirectory(const char* path, int create) {
    if (path == nullptr)
        return 0;
    if (std32::os::accessCheck(path, 0) == 0)
        return std32::os::pathKind(path) == std32::os::PathKind::directory ? 1 : 0;
    if (create == 0)
        return 0;
    if (std32::os::createDirectory(path))
        return 1;
    stdConsole("Cannot create directory '%s'", path);
    return 0;
}

// An empty path would stand for the current directory: it is refused, as by the move and copy.
// A failure inside a walk (memory for a path) ends it as a failed operation.
int stdDeleteDirectory(const char* path) {
    return isEmpty(path) ? 0 : std32::guarded(0, [&] { return deleteTree(asFolder(path)); });
}

int stdMoveDirectory(const char* source, const char* target) {
    if (isEmpty(source) || isEmpty(target))
        return 0;
    return std32::guarded(0, [&] {
        return isInside(target, source) ? 0 : moveTree(asFolder(source), asFolder(target));
    });
}

int stdCopyDirectory(const char* source, const char* target) {
    if (isEmpty(source) || isEmpty(target))
        return 0;
    return std32::guarded(0, [&] {
        return isInside(target, source) ? 0 : copyTree(asFolder(source), asFolder(target));
    });
}

} // extern "C"
