// The answers file of the repeatable message box: section "[Dialog Rpt]" of the host program's
// own INI file, one line per remembered answer, key "=" value in decimal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace std32::answers {

// Keys compare byte by byte, case-sensitively.
using AnswerMap = std::map<std::string, std::int32_t>;

// Set when the user ticked "Don't show this dialog again"; such answers are saved.
constexpr std::int32_t kTickedMarker = 0x200;
// Never set by the library; honoured when the file holds it, and never saved.
constexpr std::int32_t kFileMarker = 0x100;

constexpr bool isRemembered(std::int32_t value) {
    return (value & (kTickedMarker | kFileMarker)) != 0;
}
constexpr std::int32_t answerOf(std::int32_t value) {
    return value & ~(kTickedMarker | kFileMarker);
}

// Longer lines keep their first 1023 characters; the rest of such a line is dropped, so that it
// can neither end the section nor pass for a line of its own.
constexpr std::size_t kLongestLine = 1023;

// Reads the section from the file's text (lines end at a line feed): lines before the line
// "[Dialog Rpt]" are skipped; after it, a line beginning with "[" ends the reading, lines that
// are empty or have no "=" are skipped, and every other line sets the key before its first
// "=" to the number at the start of the text after it, read as atoi does. A later line with
// the same key wins. Throws std::bad_alloc when memory runs out; what was read stays.
void readAnswers(std::string_view fileText, AnswerMap& answers);

// Whether the key can be written as the key of one INI line: no line break, no "=", and no
// "[" in front, which would make the line a section header.
bool fitsOnOneLine(std::string_view key);

} // namespace std32::answers
