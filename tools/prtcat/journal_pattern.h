// --grep's extended regular expressions over the journal's own code, where every character is
// one byte, so that "." is one letter also for Cyrillic text.
#pragma once

#include <memory>
#include <regex>
#include <string>
#include <string_view>

namespace prtcat {

// std::regex_traits<char> folds case by the "C" locale, ASCII only: these fold the Cyrillic
// letters of Windows Cyrillic as well.
struct JournalCaseTraits : std::regex_traits<char> {
    char translate_nocase(char c) const;
};

using JournalPattern = std::basic_regex<char, JournalCaseTraits>;

// The pattern (in the journal's code) compiled as a POSIX extended regular expression; null
// when it is not one.
std::shared_ptr<const JournalPattern> compileJournalPattern(const std::string& pattern,
                                                            bool ignoreCase);

// Whether the pattern matches somewhere in the text.
bool searchJournalText(const JournalPattern& pattern, std::string_view text);

} // namespace prtcat
