/*
 * Cuts a path into views and assembles texts under a size limit. makePath and copyBounded both
 * write through a BoundedText and must end with finish, which places the terminator and reports
 * whether every piece fitted. The views from splitPath point into the caller's text, which must
 * outlive them.
 */
#include "core/path.h"

#include <algorithm>
#include <cstring>

namespace std32 {

PathParts splitPath(std::string_view path) {
    PathParts parts;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    std::size_t lastSeparator = path.find_last_of("\\/");
    if (lastSeparator != std::string_view::npos) {
        parts.directory = path.substr(0, lastSeparator + 1);
        path.remove_prefix(lastSeparator + 1);
    }
    // The directory is already off, so its dots don't count: "C:\a.b\c" has no extension.
    std::size_t lastDot = path.rfind('.');
    if (lastDot != std::string_view::npos) {
        parts.extension = path.substr(lastDot);
        path = path.substr(0, lastDot);
    }
    parts.name = path;
    return parts;
}

BoundedText& BoundedText::operator<<(std::string_view text) {
    if (text.empty())
        return *this;
    // Strictly less keeps a byte for the terminator: capacity 4 takes "abc" but not "abcd". After
    // one failure, shorter pieces are refused too.
    if (fits_ && text.size() < capacity_ - length_) {
        std::memcpy(out_ + length_, text.data(), text.size());
        length_ += text.size();
    } else {
        fits_ = false;
    }
    return *this;
}

bool BoundedText::finish() {
    if (capacity_ == 0)
        return false;
    // Pieces copied before a failure are hidden by terminating at the start.
    out_[fits_ ? length_ : 0] = '\0';
    return fits_;
}

namespace {

bool endsWithSeparator(std::string_view text) {
    return !text.empty() && isPathSeparator(text.back());
}

} // namespace

bool makePath(char* out, std::size_t capacity, const PathParts& parts) {
    BoundedText text(out, capacity);
    // Only the first character counts, so "C" and "C:" both give "C:".
    if (!parts.drive.empty())
        text << parts.drive.substr(0, 1) << ":";
    if (!parts.directory.empty()) {
        text << parts.directory;
        if (!endsWithSeparator(parts.directory))
            text << "\\";
    }
    text << parts.name;
    if (!parts.extension.empty()) {
        if (parts.extension.front() != '.')
            text << ".";
        text << parts.extension;
    }
    return text.finish();
}

bool copyBounded(char* out, std::size_t capacity, std::string_view text) {
    return (BoundedText(out, capacity) << text).finish();
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    path.append(separatorAfter(directory)).append(name);
    return path;
}

bool isPlainNamePart(std::string_view name) {
    auto refused = [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control codes.
        auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7F || isPathSeparator(c) || c == ':' || c == '=';
    };
    return name.find("..") == std::string_view::npos &&
           std::none_of(name.begin(), name.end(), refused);
}

} // namespace std32
