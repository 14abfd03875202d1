// Times stdFindFile over a tree of 22 000 files against the same search done by a plain
// FindFirstFile/FindNextFile walk, and stdCopyDirectory against a plain recursive CopyFile walk,
// and prints both ratios. A Windows program run under Wine: the library is the DLL itself, and
// Google Benchmark is not built for this target, so it times itself. Each contender runs a
// few times in turn and its fastest run counts: on a shared machine the fastest is the one
// least disturbed by others.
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

// These counts make 20 * 10 * 100 = 20 000 matching files and 20 * 10 * 10 = 2 000 others. main
// derives the expected result from them, but the 1 100 files in its last report label are written
// out by hand.
constexpr int kTopFolders = 20;
constexpr int kSubfolders = 10;
constexpr int kMatchingFiles = 100;
constexpr int kOtherFiles = 10;
constexpr int kRepetitions = 5;
const char kPattern[] = "*.tif";

std::string folderName(int index) {
    return "folder" + std::to_string(index);
}

// The content is the file's own path, so each file is small yet not empty, and a copy has bytes to
// move.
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
    // CreateDirectoryA makes one level at a time, so each folder is made before anything inside
    // it; the parent of root must already exist.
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

// Both walks must skip these entries: "." leads back into the same folder and ".." to its parent,
// so following them would never end.
bool isDotEntry(const char* name) {
    return std::string_view(name) == "." || std::string_view(name) == "..";
}

// Searches each folder twice, first with the pattern for files and then with *.* for subfolders,
// since *.tif alone would not return a name such as folder3. Matches are appended and found is
// never emptied here, so the caller clears it between runs.
void plainFind(const std::string& directory, std::vector<std::string>& found) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((directory + "\\" + kPattern).c_str(), &data);
    // A folder without a match gives no handle; the walk still has to go on to its subfolders, as
    // the top folders here hold no files of their own.
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                found.push_back(directory + "\\" + data.cFileName);
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    search = FindFirstFileA((directory + "\\*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The handle stays open while the subfolders are walked, one for each level; search and data
    // are local, so a nested call does not disturb this loop.
    do {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isDotEntry(data.cFileName))
            plainFind(directory + "\\" + data.cFileName, found);
    } while (FindNextFileA(search, &data));
    FindClose(search);
}

// Returns true only if every step succeeded. The target must not exist yet: CreateDirectoryA fails
// on an existing folder, which makes the result false although the copying goes on.
bool plainCopy(const std::string& source, const std::string& target) {
    bool copied = CreateDirectoryA(target.c_str(), nullptr) != FALSE;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((source + "\\*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        // In a do-while loop, continue jumps to the condition, so FindNextFileA still moves on to
        // the next entry.
        if (isDotEntry(data.cFileName))
            continue;
        std::string from = source + "\\" + data.cFileName;
        std::string to = target + "\\" + data.cFileName;
        // The copy stands to the left of &&, so it runs even after an earlier failure; the other
        // way round, one failed file would stop all later copying.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            copied = plainCopy(from, to) && copied;
        else
            copied = CopyFileA(from.c_str(), to.c_str(), FALSE) && copied;
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return copied;
}

double milliseconds(const std::function<void()>& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Contest {
    // Larger than any real time, so the first measurement replaces it in std::min.
    double library = 1e300;
    double plain = 1e300;
};

// Runs both in turn; prepare (untimed) runs before each of them.
Contest race(const std::function<void()>& library, const std::function<void()>& plain,
             const std::function<void()>& prepare) {
    Contest fastest;
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        prepare();
        fastest.library = std::min(fastest.library, milliseconds(library));
        prepare();
        fastest.plain = std::min(fastest.plain, milliseconds(plain));
    }
    // Nothing is prepared after the last run, so its results remain for the caller: main prints
    // plainFound.size() as the fifth plain walk left it.
    return fastest;
}

// A ratio below 1 means that the library was faster: 50 ms against 100 ms prints 0.500.
void report(const char* what, const Contest& contest) {
    std::printf("%-45s %9.1f ms, plain walk %9.1f ms, ratio %.3f\n", what, contest.library,
                contest.plain, contest.library / contest.plain);
}

std::string scratchRoot() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends the path with a backslash, so the name can follow directly. The process id
    // keeps two programs running at once in separate folders.
    return std::string(temp) + "std32-bench-" + std::to_string(GetCurrentProcessId());
}

} // namespace

int main() {
    const std::string root = scratchRoot();
    const std::string tree = root + "\\tree";
    const std::string copy = root + "\\copy";
    std::filesystem::create_directories(root);
    makeTree(tree, kTopFolders);

    const int expected = kTopFolders * kSubfolders * kMatchingFiles;
    // stdFindFile is given no length, so the array has a place for each of the 20 000 matches; all
    // five runs reuse it.
    std::vector<const char*> results(expected);
    int found = 0;
    std::vector<std::string> plainFound;
    Contest search = race([&] { found = stdFindFile(results.data(), tree.c_str(), kPattern); },
                          [&] { plainFind(tree, plainFound); }, [&] { plainFound.clear(); });
    std::printf("%d files in the tree, %d found by stdFindFile, %zu by the plain walk\n",
                kTopFolders * kSubfolders * (kMatchingFiles + kOtherFiles), found,
                plainFound.size());
    report("stdFindFile", search);

    // The copy is timed on one top folder: 1 100 files, 11 folders.
    const std::string copySource = tree + "\\" + folderName(0);
    // Both flags gather the results of all five runs, and one failure keeps them false. Neither
    // form skips a call after a failure, so every run is still timed in full.
    int copied = 1;
    bool plainCopied = true;
    // The copy is removed before each contender, so both create every folder and file anew; on the
    // first run there is nothing to remove, which remove_all accepts.
    Contest copying = race([&] { copied &= stdCopyDirectory(copySource.c_str(), copy.c_str()); },
                           [&] { plainCopied = plainCopy(copySource, copy) && plainCopied; },
                           [&] { std::filesystem::remove_all(copy); });
    std::printf("copies complete: stdCopyDirectory %s, plain walk %s\n", copied ? "yes" : "no",
                plainCopied ? "yes" : "no");
    report("stdCopyDirectory (1 100 files)", copying);

    std::filesystem::remove_all(root);
    // The exit code judges correctness only: the library's file count and both copies. The ratios
    // are printed but cannot fail the program.
    return found == expected && copied && plainCopied ? 0 : 1;
}
