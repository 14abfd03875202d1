// Times stdFindFile over a tree of 22 000 files against the same search done by a plain
// FindFirstFile/FindNextFile walk, and stdCopyDirectory against a plain recursive CopyFile walk,
// and prints both ratios, for information. A Windows program run under Wine: the library is the
// DLL itself.
#include "contest.h"
#include "std32.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The tree holds 20 * 10 * (100 + 10) = 22 000 files, of which 20 * 10 * 100 = 20 000 match
// kPattern. main sizes its result array and its check from these same constants.
constexpr int kTopFolders = 20;
constexpr int kSubfolders = 10;
constexpr int kMatchingFiles = 100;
constexpr int kOtherFiles = 10;
const char kPattern[] = "*.tif";

std::string folderName(int index) {
    return "folder" + std::to_string(index);
}

// The file's content is its own path, so it is small but not empty, and CREATE_ALWAYS truncates a
// file left under that name.
void writeSmallFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, path.data(), static_cast<DWORD>(path.size()), &written, nullptr);
    CloseHandle(file);
}

// top\folderN\folderM\page<K>.tif and note<K>.txt: the search finds
// kTopFolders * kSubfolders * kMatchingFiles files.
void makeTree(const std::string& root, int topFolders) {
    // CreateDirectoryA makes a single level, so each folder is created before anything inside it,
    // and the parent of root must exist already.
    CreateDirectoryA(root.c_str(), nullptr);
    for (int top = 0; top < topFolders; ++top) {
        std::string topPath = root + "\\" + folderName(top);
        CreateDirectoryA(topPath.c_str(), nullptr);
        for (int sub = 0; sub < kSubfolders; ++sub) {
            std::string subPath = topPath + "\\" + folderName(sub);
            CreateDirectoryA(subPath.c_str(), nullptr);
            for (int file = 0; file < kMatchingFiles; ++file)
                writeSmallFile(subPath + "\\page" + std::to_string(file) + ".tif");
            for (int file = 0; file < kOtherFiles; ++file)
                writeSmallFile(subPath + "\\note" + std::to_string(file) + ".txt");
        }
    }
}

// A "*.*" search also returns these two entries. Descending into them would visit the same folder
// again or climb to its parent, so the recursion would not end properly.
bool isDotEntry(const char* name) {
    return std::string_view(name) == "." || std::string_view(name) == "..";
}

// Searches each folder twice: by kPattern for the files, then by "*.*" for the subfolders, whose
// names need not match the pattern. Paths are appended to found, which the caller empties between
// searches.
void plainFind(const std::string& directory, std::vector<std::string>& found) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((directory + "\\" + kPattern).c_str(), &data);
    // No match is normal here: the root and the top folders hold only folders, and the walk must
    // still go on to their subfolders.
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // A folder whose name ends in .tif would match the pattern too.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                found.push_back(directory + "\\" + data.cFileName);
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    search = FindFirstFileA((directory + "\\*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // The search handle stays open during the recursion, one for each level of depth.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isDotEntry(data.cFileName))
            plainFind(directory + "\\" + data.cFileName, found);
    } while (FindNextFileA(search, &data));
    FindClose(search);
}

// True only when every folder and file was copied. The target must not exist yet, because
// CreateDirectoryA fails on an existing folder and that counts as a failed copy.
bool plainCopy(const std::string& source, const std::string& target) {
    bool copied = CreateDirectoryA(target.c_str(), nullptr) != FALSE;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((source + "\\*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (isDotEntry(data.cFileName))
            continue;
        std::string from = source + "\\" + data.cFileName;
        std::string to = target + "\\" + data.cFileName;
        // The copy stands before "&& copied", so the remaining entries are still copied after one
        // has failed.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            copied = plainCopy(from, to) && copied;
        else
            copied = CopyFileA(from.c_str(), to.c_str(), FALSE) && copied;
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return copied;
}

std::string scratchRoot() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its path with a backslash, so none is added. The process id keeps runs at
    // the same time apart.
    return std::string(temp) + "std32-bench-" + std::to_string(GetCurrentProcessId());
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = bench::roundsFrom(argc, argv);
    const std::string root = scratchRoot();
    const std::string tree = root + "\\tree";
    const std::string copy = root + "\\copy";
    std::filesystem::create_directories(root);
    makeTree(tree, kTopFolders);

    const int expected = kTopFolders * kSubfolders * kMatchingFiles;
    // One slot for each expected match; the call below passes no array length.
    std::vector<const char*> results(expected);
    int found = stdFindFile(results.data(), tree.c_str(), kPattern);
    std::vector<std::string> plainFound;
    plainFind(tree, plainFound);
    bench::requireSame(found == expected && plainFound.size() == static_cast<std::size_t>(found),
                       "the files stdFindFile and the plain walk find");
    // One search or copy is a sample of its own: each takes a good part of a second.
    bench::Contest search("file_search", rounds, 1, 0);
    int library =
        search.add("stdFindFile", [&] { stdFindFile(results.data(), tree.c_str(), kPattern); });
    // Emptying the list is left out of the timing, and clear keeps the vector's capacity from the
    // search above.
    int plain = search.add(
        "plain walk", [&] { plainFind(tree, plainFound); }, [&] { plainFound.clear(); });
    search.run();
    // Library time over plain time: below 1 means stdFindFile is the faster.
    search.report("stdFindFile / plain FindFirstFile walk", library, plain, bench::Goal::none);

    // The copy is timed on one top folder: 1 100 files, 11 folders.
    const std::string copySource = tree + "\\" + folderName(0);
    // Gathers the outcome of both contenders over all rounds; one failure leaves it false.
    bool copied = true;
    // Runs untimed before each copy, so that both start without a target folder. On the first run
    // there is nothing to remove, which remove_all accepts.
    auto removeCopy = [&] { std::filesystem::remove_all(copy); };
    bench::Contest copying("file_search", rounds, 1, 0);
    library = copying.add(
        "stdCopyDirectory",
        [&] { copied = stdCopyDirectory(copySource.c_str(), copy.c_str()) && copied; }, removeCopy);
    plain = copying.add(
        "plain walk", [&] { copied = plainCopy(copySource, copy) && copied; }, removeCopy);
    copying.run();
    bench::requireSame(copied, "both copies complete");
    copying.report("stdCopyDirectory / plain CopyFile walk (1 100 files)", library, plain,
                   bench::Goal::none);

    std::filesystem::remove_all(root);
    return 0;
}
