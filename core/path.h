// Splitting and joining of Windows paths, as the run-time's _splitpath and _makepath do,
// without allocating: the parts are views into the path, the joined text goes into a
// caller's fixed buffer. Besides, the one rule that puts a name below a directory.
#pragma once

#include "core/latin_letters.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace std32 {

// The suite's paths are at most 259 characters: the platform's MAX_PATH.
constexpr std::size_t kPathCapacity = 260;

struct PathParts {
    std::string_view drive;     // "C:" or empty
    std::string_view directory; // up to and including the last separator
    std::string_view name;      // file name without extension
    std::string_view extension; // from the last dot of the file name, dot included
};

PathParts splitPath(std::string_view path);

// Builds a text in a caller's fixed buffer. A piece that does not fit fails the whole text,
// so a path is never silently cut.
class BoundedText {
  public:
    BoundedText(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

    BoundedText& operator<<(std::string_view text);
    // Terminates the text; false, with the buffer empty, when any piece did not fit.
    bool finish();

  private:
    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
    bool fits_ = true;
};

// Joins the parts into out as _makepath does: a separator is added after a directory that
// lacks one, a dot before an extension that lacks one. False, with out empty, when the
// result and its terminator would not fit in capacity bytes.
bool makePath(char* out, std::size_t capacity, const PathParts& parts);

// Copies text and a terminator into out; false, with out empty, when it does not fit.
bool copyBounded(char* out, std::size_t capacity, std::string_view text);

// True when the name can stand as one part of a file name and as a key of a settings file: no
// "\\", "/", ":" or "=", no "..", no control codes.
bool isPlainNamePart(std::string_view name);

// Either of the two characters that separate the parts of a path.
constexpr bool isPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// A letter and a colon, as in "C:\data".
constexpr bool beginsWithDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && isLatinLetter(path[0]);
}

// A drive letter and its colon alone ("C:"): the current directory of that drive, not its root.
constexpr bool isDriveAlone(std::string_view path) {
    return path.size() == 2 && beginsWithDriveLetter(path);
}

// The prefix of the platform's long paths ("\\?\C:\data", "\\?\UNC\machine\share") and that of
// its device namespace ("\\.\COM1", "\\.\C:").
constexpr std::string_view kLongPathPrefix = "\\\\?\\";
constexpr std::string_view kDevicePrefix = "\\\\.\\";

// What goes between a directory and a name below it: a backslash, or nothing when the
// directory already ends with one.
constexpr std::string_view separatorAfter(std::string_view directory) {
    return !directory.empty() && directory.back() == '\\' ? "" : "\\";
}

// The directory, the separator and the name: "C:\a" and "C:\a\" with "b" both give "C:\a\b";
// with an empty name, the directory ending with a backslash.
std::string joinPath(std::string_view directory, std::string_view name);

} // namespace std32
