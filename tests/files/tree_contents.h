// Directory trees for the tests: made from a list of files, and read back as one map of every
// folder and file below a root, so that a whole tree is compared at once.
#pragma once

#include "support/suite_folder.h"

#include <filesystem>
#include <map>
#include <string>

namespace test {

// Relative path (backslashes) to content; a folder's entry is the text "<dir>".
using TreeContents = std::map<std::string, std::string>;
inline const std::string kFolderEntry = "<dir>";

// Writes the files (folders on the way are made) and makes the folders of kFolderEntry entries.
inline void makeTree(const std::string& root, const TreeContents& contents) {
    for (const auto& [relative, content] : contents) {
        std::filesystem::path path = root + "\\" + relative;
        if (content == kFolderEntry) {
            std::filesystem::create_directories(path);
        } else {
            std::filesystem::create_directories(path.parent_path());
            writeFile(path.string(), content);
        }
    }
}

// Everything below root; empty when root is missing.
inline TreeContents treeOf(const std::string& root) {
    TreeContents contents;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
        std::string relative = std::filesystem::relative(entry.path(), root).string();
        contents[relative] = entry.is_directory() ? kFolderEntry : readFile(entry.path().string());
    }
    return contents;
}

inline bool directoryExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Wine shows a Unix symbolic link in the prefix's drive as a reparse point, and its file
// services would act on what such a link points to; links are therefore made and removed by
// Unix programs, started from here. Runs the program (a Unix path) with the arguments, the last
// of them the Unix form of a Windows path, and waits until done() holds; false where that
// cannot be done (not under Wine) or done() still does not hold after the generous limit of a
// child process, which only a hung machine reaches.
template <class Done>
bool runUnix(const std::string& program, const std::string& arguments, const std::string& path,
             Done done) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return false;
    std::wstring widePath = std::filesystem::path(path).wstring();
    char* unixPath = unixName(widePath.c_str());
    if (!unixPath)
        return false;
    std::string command = "Z:" + program + " " + arguments + " \"" + unixPath + "\"";
    HeapFree(GetProcessHeap(), 0, unixPath);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A Unix process is not waited for through its handle: its effect is looked for instead.
    for (DWORD waited = 0; waited < kProcessTimeoutMs; waited += 20) {
        if (done())
            return true;
        Sleep(20);
    }
    return done();
}

inline bool isLink(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A symbolic link at link pointing to target, written as the Unix link holds it (relative to
// the link's folder, such as "../outside").
inline bool makeLink(const std::string& link, const std::string& target) {
    return runUnix("/bin/ln", "-s \"" + target + "\"", link, [&] { return isLink(link); });
}

// Removes a tree that holds links, without following them.
inline void removeTreeWithLinks(const std::string& root) {
    runUnix("/bin/rm", "-rf", root,
            [&] { return GetFileAttributesA(root.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

inline bool isReadOnly(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

} // namespace test
