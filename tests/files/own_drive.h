// A drive letter of the test's own whose root is a folder of the test, made as Wine makes a
// drive: a link in the prefix's folder of drives. Every process of the prefix sees the drive,
// so the tests that use it run alone ("Serial").
#pragma once

#include "files/tree_contents.h"

#include <windows.h>

#include <string>

namespace test {

class OwnDrive {
  public:
    static constexpr char kLetter = 'R';

    // Links the drive to root (an existing folder); made() tells whether that worked.
    explicit OwnDrive(const std::string& root) : root_(root) {
        char prefix[MAX_PATH] = {};
        if (GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH) == 0)
            return;
        link_ = std::string(prefix) + "/dosdevices/" + static_cast<char>(kLetter + 'a' - 'A') + ":";
        // The shell's $0 is the Unix form of root, which runUnix adds last.
        made_ = runUnix("/bin/sh", "-c \"ln -sfn \\\"$0\\\" '" + link_ + "'\"", root_,
                        [&] { return directoryExists(path("")); });
    }
    ~OwnDrive() {
        if (!link_.empty())
            runUnix("/bin/sh", "-c \"rm -f '" + link_ + "'\"", root_,
                    [&] { return !directoryExists(path("")); });
    }
    OwnDrive(const OwnDrive&) = delete;
    OwnDrive& operator=(const OwnDrive&) = delete;

    bool made() const { return made_; }
    // "R:\" and the rest.
    static std::string path(const std::string& rest) {
        return std::string(1, kLetter) + ":\\" + rest;
    }

  private:
    std::string root_;
    std::string link_;
    bool made_ = false;
};

} // namespace test
