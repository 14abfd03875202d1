// stdFindFile: the files below a root directory whose names match a wildcard pattern, as full
// paths in the process-wide find-result list.
//
// The order is fixed so that the same tree always gives the same list, whatever the file
// system's own order of entries (NTFS sorts them, most others do not): the walk is depth first,
// a directory's own matches before its subdirectories, each subdirectory with everything below
// it before the next one. Within a directory, matches and subdirectories are taken in name
// order: names compared with the letters A to Z taken without case, then, where that ties, byte
// by byte. Only files are reported, never directories whose names match.
#include "core/guard.h"
#include "core/latin_letters.h"
#include "core/path.h"
#include "files/directory_entries.h"
#include "files/find_results.h"
#include "std32.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Folded names first; a tie between names that differ only in case goes by their bytes
// (std::string compares them as unsigned), so that no two names of a directory tie.
bool precedes(const std::string& first, const std::string& second) {
    auto foldedLess = [](char a, char b) { return std32::upperLatin(a) < std32::upperLatin(b); };
    if (std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                     foldedLess))
        return true;
    if (std::lexicographical_compare(second.begin(), second.end(), first.begin(), first.end(),
                                     foldedLess))
        return false;
    return first < second;
}

// The files (or the subdirectories) among the entries that match the pattern, in name order. A
// folder link is no subdirectory of the walk: it may lead out of the tree or back into it.
std::vector<std::string> sortedNames(const std::string& pattern, bool directories) {
    std::vector<std::string> names;
    for (std32::DirectoryEntries entries(pattern); entries.next();)
        if (entries.isDirectory() == directories && !(directories && entries.isLink()))
            names.emplace_back(entries.name());
    std::sort(names.begin(), names.end(), precedes);
    return names;
}

// A pattern names files of one directory: one holding a path separator or a drive's colon
// would reach into other directories and report paths that do not exist.
bool isNamePattern(const char* pattern) {
    return pattern != nullptr && pattern[0] != '\0' && std::strpbrk(pattern, "\\/:") == nullptr;
}

class Search {
  public:
    Search(const char** results, std::string pattern)
        : results_(results), pattern_(std::move(pattern)) {}

    void visit(const std::string& directory) {
        for (const std::string& name : sortedNames(std32::joinPath(directory, pattern_), false))
            record(std32::joinPath(directory, name));
        for (const std::string& name : sortedNames(std32::joinPath(directory, "*.*"), true))
            visit(std32::joinPath(directory, name));
    }

  private:
    void record(std::string path) {
        const char* kept = std32::addFindResult(std::move(path));
        if (results_)
            results_[written_] = kept;
        ++written_;
    }

    const char** results_;
    std::string pattern_;
    std::size_t written_ = 0;
};

} // namespace

extern "C" {

// Without a list (after StdUnload) there is nowhere to keep results: the search fails. An empty
// root would turn into the root of the current drive, and is taken as a folder with nothing in
// it, and so is a drive letter alone ("C:"), which stands for that drive's current directory. A
// null result array only counts the matches.
int stdFindFile(const char** results, const char* root, const char* pattern) {
    if (!std32::findResultsExist())
        return -1;
    return std32::guarded(-1, [&] {
        std32::clearFindResults();
        if (root == nullptr || root[0] == '\0' || std32::isDriveAlone(root) ||
            !isNamePattern(pattern))
            return 0;
        Search(results, pattern).visit(root);
        return static_cast<int>(std32::findResultCount());
    });
}

} // extern "C"
