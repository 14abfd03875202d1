// The answers file of the repeatable message box: section "[Dialog Rpt]" of the host program's
// own INI file, one line per remembered answer, key "=" value in decimal.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace std32::answers {

// Keys compare byte by byte, case-sensitively. A key is looked up as it is given, without a
// copy, so that a remembered answer is found without memory to spare.
using AnswerMap = std::map<std::string, std::int32_t, std::less<>>;

// Set when the user ticked "Don't show this dialog again"; such answers are saved.
constexpr std::int32_t kTickedMarker = 0x200;
// Never set by the library; honoured when the file holds it, and never saved.
constexpr std::int32_t kFileMarker = 0x100;

constexpr std::int32_t answerOf(std::int32_t value) {
    return value & ~(kTickedMarker | kFileMarker);
}
// A marked answer code 1 to 7; a marker on anything else (-1, 512) asks again.
constexpr bool isRemembered(std::int32_t value) {
    return (value & (kTickedMarker | kFileMarker)) != 0 && answerOf(value) >= 1 &&
           answerOf(value) <= 7;
}

// Longer lines keep their first 1023 characters; the rest of such a line is dropped, so that it
// can neither end the section nor pass for a line of its own.
constexpr std::size_t kLongestLine = 1023;

// Reads the section from the file's text (lines end at a line feed) as the profile reader
// reads it, white space (and 0x1A) around each line dropped: lines before the header of
// "Dialog Rpt" are skipped, a header being a line of "[", the name, the last "]" and anything
// after it, the name compared with blanks around it dropped and letter case aside; after it,
// the next header ends the reading, lines that are empty or have no "=" are skipped, and every
// other line sets the key before its first "=", blanks after it dropped, to the number at the
// start of the text after it, read as atoi does. A later line with the same key wins. A UTF-8
// byte-order mark in front of the text is no part of its first line. Throws std::bad_alloc
// when memory runs out; what was read stays.
void readAnswers(std::string_view fileText, AnswerMap& answers);

// A text that begins with the UTF-8 byte-order mark: the profile writer then writes keys to the
// file in UTF-8, not in the ANSI code the keys are given in.
bool isUtf8Text(std::string_view fileText);
// A file that begins with the UTF-16 (little-endian) byte-order mark FF FE: the profile calls
// read and write it in UTF-16, the ANSI code of the keys converted.
bool isUtf16Text(std::string_view fileBytes);

// Whether the profile writer writes the key as it is and the reader reads its line back as the
// same key: no control byte (line breaks, TAB, the text-mode end-of-file mark 0x1A), no blank
// at either end (the writer drops them), no "=", no "[" or ";" in front (a header or a comment
// line, which the profile writer refuses), a line of key and saved value within the reader's 1023
// characters, and, in a UTF-8 file, ASCII only.
bool readsBackExactly(std::string_view key, bool utf8File);

// Letter case folded as the platform does where it compares names without it.
using CaseFold = void (*)(std::string& text);

// The entries saved at release: answers the user ticked (marker 0x200 and an answer 1 to 7)
// whose key reads back exactly and shares its line with no other key of the memory. To the
// profile writer two keys share a line when they are equal with blanks and control bytes at
// either end dropped and letter case folded; such keys are all remembered for the run only.
std::vector<std::pair<std::string, std::int32_t>> answersToSave(const AnswerMap& answers,
                                                                bool utf8File, CaseFold fold);

} // namespace std32::answers
