// Splitting and joining of Windows paths, as the run-time's _splitpath and _makepath do,
// without allocating: the parts are views into the path, the joined text goes into a
// caller's fixed buffer.
#pragma once

#include <cstddef>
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
    bool empty() const { return length_ == 0; }
    char back() const { return length_ ? out_[length_ - 1] : '\0'; }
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

} // namespace std32
