#include "tools/prtcat/journal_pattern.h"

#include <array>

namespace prtcat {

namespace {

// The lower-case letter of each byte of Windows Cyrillic: A-Z, А-Я, Ё and the other Cyrillic
// capitals of the code page (Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Є Ї І Ѕ).
std::array<unsigned char, 256> lowerCaseTable() {
    std::array<unsigned char, 256> lower{};
    for (int byte = 0; byte < 256; ++byte)
        lower[byte] = static_cast<unsigned char>(byte);
    for (int byte = 'A'; byte <= 'Z'; ++byte)
        lower[byte] = static_cast<unsigned char>(byte + 0x20);
    for (int byte = 0xC0; byte <= 0xDF; ++byte)
        lower[byte] = static_cast<unsigned char>(byte + 0x20);
    static constexpr unsigned char kPairs[][2] = {
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
        {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
        {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& pair : kPairs)
        lower[pair[0]] = pair[1];
    return lower;
}

} // namespace

char JournalCaseTraits::translate_nocase(char c) const {
    static const std::array<unsigned char, 256> kLower = lowerCaseTable();
    return static_cast<char>(kLower[static_cast<unsigned char>(c)]);
}

std::shared_ptr<const JournalPattern> compileJournalPattern(const std::string& pattern,
                                                            bool ignoreCase) {
    auto flags = std::regex_constants::extended | std::regex_constants::nosubs;
    if (ignoreCase)
        flags |= std::regex_constants::icase;
    try {
        return std::make_shared<const JournalPattern>(pattern, flags);
    } catch (const std::regex_error&) {
        return nullptr;
    }
}

bool searchJournalText(const JournalPattern& pattern, std::string_view text) {
    return std::regex_search(text.begin(), text.end(), pattern);
}

} // namespace prtcat
