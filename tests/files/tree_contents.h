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

inline bool isReadOnly(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

} // namespace test
