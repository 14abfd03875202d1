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
#include <tuple>

namespace {

// A folder that is briefly held by someone else (a scanner, a virus checker) is given about two
// seconds to be released, once per move: the first folder that cannot be removed is tried 20
// times 100 ms apart, every later one once.
constexpr int kRemovalAttempts = 20;
constexpr unsigned kRemovalWaitMs = 100;

// The empty path and a drive letter alone ("C:") stand for a current directory, which the tree
// operations never take for their source, target or tree.
bool namesNoFolder(const char* path) {
    return path == nullptr || path[0] == '\0' || std32::isDriveAlone(path);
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

// The one bounded wait of a move for its emptied folders to be released.
class RemovalPatience {
  public:
    bool remove(const std::string& directory) {
        while (!std32::os::removeDirectory(directory.c_str())) {
            if (waitsLeft_ == 0)
                return false;
            --waitsLeft_;
            std32::os::sleepMilliseconds(kRemovalWaitMs);
        }
        return true;
    }

  private:
    int waitsLeft_ = kRemovalAttempts - 1;
};

// Links (symbolic links, junctions) are never deleted, moved or walked into: on some systems
// (Wine among them) the file services would act on what a link points to, which may lie
// outside the tree. The delete and the move leave a link where it is and report the tree as
// not wholly done; the copy copies a file link's content as a file and leaves a folder link out.

// What a copy made is all removed when it fails, read-only files included; a tree that the
// caller asks to delete keeps its read-only files.
enum class ReadOnlyFiles { kept, removed };

bool deleteTreeFile(const std::string& path, ReadOnlyFiles readOnly) {
    if (std32::deleteFile(path.c_str()))
        return true;
    return readOnly == ReadOnlyFiles::removed && std32::os::clearReadOnly(path.c_str()) &&
           std32::deleteFile(path.c_str());
}

int deleteTree(const std::string& folder, ReadOnlyFiles readOnly) {
    int result = 1;
    {
        std32::DirectoryEntries entries(folder + "*.*");
        while (entries.next()) {
            std::string entry = folder + entries.name();
            bool deleted = !entries.isLink() &&
                           (entries.isDirectory() ? deleteTree(entry + "\\", readOnly) != 0
                                                  : deleteTreeFile(entry, readOnly));
            if (!deleted)
                result = 0;
        }
    }
    return std32::os::removeDirectory(withoutTrailingBackslash(folder).c_str()) ? result : 0;
}

// A target that cannot be made, or a source that cannot be read, ends the move before anything
// of the source is touched; a target made for a source that cannot be read is removed again. A
// source folder that still holds what could not be moved is not tried for removal.
int moveTree(const std::string& source, const std::string& target, RemovalPatience& patience) {
    if (source == target || stdCheckDirectory(target.c_str(), 0))
        return 0;
    if (!stdCheckDirectory(target.c_str(), 1))
        return 0;
    int result = 1;
    {
        std32::DirectoryEntries entries(source + "*.*");
        if (entries.failed()) {
            // The move fails either way; a target that cannot be removed is left empty.
            std::ignore = std32::os::removeDirectory(withoutTrailingBackslash(target).c_str());
            return 0;
        }
        while (entries.next()) {
            std::string from = source + entries.name();
            std::string to = target + entries.name();
            bool moved = !entries.isLink() &&
                         (entries.isDirectory() ? moveTree(from + "\\", to + "\\", patience) != 0
                                                : std32::moveFile(from.c_str(), to.c_str()));
            if (!moved)
                result = 0;
        }
    }
    if (result == 0 || !patience.remove(withoutTrailingBackslash(source)))
        return 0;
    return 1;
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
        deleteTree(target, ReadOnlyFiles::removed);
    return result;
}

// The full path, or empty when it cannot be had.
std::string fullPathOf(const std::string& path) {
    char full[std32::kPathCapacity];
    return std32::os::fullPath(path.c_str(), full, sizeof full) ? full : std::string();
}

// A full path as a folder without letter case, as two folders' paths are compared.
std::string lowerFolder(const std::string& full) {
    std::string folded = asFolder(full.c_str());
    std32::os::lowerCaseAnsi(folded);
    return folded;
}

// Replaces a full path by the folder that holds it: "C:\a\b" by "C:\a", "C:\a" by "C:\" (a
// drive's root, never the drive's current directory). False above a root, a share or a
// prefix ("\\?\", "\\.\"), which name no folder.
bool toParent(std::string& path) {
    std::size_t last = path.find_last_not_of('\\');
    std::size_t cut = last == std::string::npos ? last : path.find_last_of('\\', last);
    if (cut == std::string::npos)
        return false;
    std::string parent = path.substr(0, cut);
    if (!parent.empty() && parent.back() == ':')
        parent += '\\';
    if (parent.find_first_not_of("\\?.") == std::string::npos)
        return false;
    path = std::move(parent);
    return true;
}

// A device is never opened to learn its identity: opening one may act on it.
bool identityOf(const std::string& path, std32::os::FileIdentity& identity) {
    return !std32::namesDevice(path.c_str()) && std32::os::fileIdentity(path.c_str(), identity);
}

// Whether the folder's identity is that of path or of a folder above it. The target need not
// exist: its nearest existing ancestor decides.
bool liesIn(std::string path, const std32::os::FileIdentity& folder) {
    do {
        std32::os::FileIdentity identity;
        if (identityOf(path, identity) && identity == folder)
            return true;
    } while (toParent(path));
    return false;
}

// A target that is the source or lies inside it would be walked while it grows, burying the
// tree ever deeper. A folder has many names (letter case, its short name, another drive letter
// that reaches it, a "\\?\" or "\\.\" prefix), so the folders on the target's path are
// compared with the source by identity; where the source has none to be read, by their full
// paths without letter case. A path whose full form cannot be had is refused too.
bool isInside(const std::string& target, const std::string& source) {
    std::string sourcePath = fullPathOf(source);
    std::string targetPath = fullPathOf(target);
    if (sourcePath.empty() || targetPath.empty())
        return true;
    std::string folder = lowerFolder(sourcePath);
    if (lowerFolder(targetPath).compare(0, folder.size(), folder) == 0)
        return true;
    std32::os::FileIdentity sourceIdentity;
    return identityOf(sourcePath, sourceIdentity) && liesIn(targetPath, sourceIdentity);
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

// A path that stands for a current directory is refused, as by the move and copy. A failure
// inside a walk (memory for a path) ends it as a failed operation.
int stdDeleteDirectory(const char* path) {
    if (namesNoFolder(path))
        return 0;
    return std32::guarded(0, [&] { return deleteTree(asFolder(path), ReadOnlyFiles::kept); });
}

int stdMoveDirectory(const char* source, const char* target) {
    if (namesNoFolder(source) || namesNoFolder(target))
        return 0;
    return std32::guarded(0, [&] {
        RemovalPatience patience;
        return isInside(target, source) ? 0
                                        : moveTree(asFolder(source), asFolder(target), patience);
    });
}

int stdCopyDirectory(const char* source, const char* target) {
    if (namesNoFolder(source) || namesNoFolder(target))
        return 0;
    return std32::guarded(0, [&] {
        return isInside(target, source) ? 0 : copyTree(asFolder(source), asFolder(target));
    });
}

} // extern "C"
