// A fresh, empty folder beside the test executable for one test's files, named for the process
// and the test, removed with all it holds at the end (read-only files included).
#pragma once

#include "support/suite_folder.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace test {

class ScratchFolder {
  public:
    ScratchFolder() {
        path_ = binaryFolder() + "\\" + uniqueName("scratch");
        std::filesystem::remove_all(path_);
        std::filesystem::create_directory(path_);
    }
    ~ScratchFolder() {
        // Read-only files would stop the removal.
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator entry(path_, error), end;
             !error && entry != end; entry.increment(error))
            SetFileAttributesA(entry->path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

  private:
    std::string path_;
};

} // namespace test
