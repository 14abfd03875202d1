// The fixed tables against the published code pages as the C library's iconv knows them:
// Windows-1251 for the ANSI code, 866 for the Russian alphabet of the ASCII code. Rows that no
// code page settles are checked by the characters they are listed with, so a wrong number in
// the library's rows shows up against the character's code in 1251.
#include "std32.h"
#include "support/iconv_text.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace {

// One conversion through iconv; nothing when iconv has no mapping for the text.
std::optional<std::string> convert(const char* from, const char* to, std::string text) {
    return test::iconvConverted(from, to, std::move(text), [](const char* in, const char* out) {
        ADD_FAILURE() << "iconv cannot convert " << in << " to " << out;
    });
}

// The code of one character (given in UTF-8) in a single-byte code page.
int codeIn(const char* codePage, const std::string& character) {
    std::optional<std::string> bytes = convert("UTF-8", codePage, character);
    if (!bytes || bytes->size() != 1) {
        ADD_FAILURE() << character << " has no single code in " << codePage;
        return -1;
    }
    return static_cast<unsigned char>((*bytes)[0]);
}

// The Russian alphabet in both 8-bit codes, a letter at the same index in each.
struct Alphabet {
    std::string ascii;
    std::string ansi;
};

// Failed conversions become empty strings. The 33-letter assertions in the first test turn that
// into a failure instead of a loop that checks nothing.
Alphabet russian(const std::string& letters) {
    return {convert("UTF-8", "CP866", letters).value_or(""),
            convert("UTF-8", "CP1251", letters).value_or("")};
}

// Both strings list the letters in the same order, so one index finds a capital and its small
// letter. Each letter takes two bytes in UTF-8 but one in the converted strings.
const std::string kCapitals = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
const std::string kSmallLetters = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// Where char is signed, the byte 0xC0 is -64. It has to become 192 before it can serve as an array
// index or be compared with a lookup result.
int code(char c) {
    return static_cast<unsigned char>(c);
}

// A whole table of expected entries; -1 marks an entry the test has not settled.
using Expected = std::array<int, 256>;

// Entries are int so that -1 stays apart from the valid codes 0 to 255.
Expected unsettled() {
    Expected table;
    table.fill(-1);
    return table;
}

// Only entries that are still negative are filled, so this must run after all the specific rows
// have been set.
void fillUnsettled(Expected& table, int value) {
    for (int& entry : table) {
        if (entry < 0)
            entry = value;
    }
}

template <typename Lookup> void expectTable(const Expected& expected, Lookup lookup) {
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(lookup(c), expected[c]) << "code 0x" << std::hex << c;
}

TEST(CodePageTables, RussianLettersFollowCodePages866And1251BothWays) {
    for (const std::string& letters : {kCapitals, kSmallLetters}) {
        Alphabet alphabet = russian(letters);
        ASSERT_EQ(alphabet.ascii.size(), 33u);
        ASSERT_EQ(alphabet.ansi.size(), 33u);
        for (std::size_t i = 0; i < 33; ++i) {
            // The letter goes in as a plain char, possibly negative, which works because the
            // lookups use only the low eight bits.
            EXPECT_EQ(stdAsciiToAnsi(alphabet.ascii[i]), code(alphabet.ansi[i])) << i;
            EXPECT_EQ(stdAnsiToAscii(alphabet.ansi[i]), code(alphabet.ascii[i])) << i;
        }
    }
}

TEST(CodePageTables, AsciiToAnsiHoldsTheRussianAlphabetTheListedRowsAndSpaces) {
    Expected expected = unsettled();
    // The expected table is built in layers, later ones overwriting earlier ones: identity below
    // 0x80, the two numero signs, the alphabet, the listed rows, then spaces for the rest. Control
    // codes keep their value here, unlike in the other direction.
    for (int c = 0; c < 0x80; ++c)
        expected[c] = c;
    expected['#'] = codeIn("CP1251", "№");
    expected['^'] = codeIn("CP1251", "№");
    for (const std::string& letters : {kCapitals, kSmallLetters}) {
        Alphabet alphabet = russian(letters);
        for (std::size_t i = 0; i < alphabet.ascii.size(); ++i)
            expected[code(alphabet.ascii[i])] = code(alphabet.ansi[i]);
    }
    // Several codes may give the same character: д comes from 0xB0 as well as from its 866 code
    // 0xA4, and Ё from both 0xC8 and 0xF0. The table therefore has no exact inverse.
    const struct {
        int ascii;
        const char* character;
    } rows[] = {
        {0xB0, "д"}, {0xC0, "ё"}, {0xC2, "ї"}, {0xC3, "№"}, {0xC5, "Ї"},  {0xC6, "І"}, {0xC7, "Ґ"},
        {0xC8, "Ё"}, {0xC9, "є"}, {0xCC, "Є"}, {0xD0, "™"}, {0xD5, "\""}, {0xD6, "ґ"}, {0xD7, "«"},
        {0xD8, "»"}, {0xDA, "і"}, {0xDD, "©"}, {0xDE, "®"}, {0xF0, "Ё"},  {0xF1, "ё"}, {0xF5, "т"},
        {0xF7, "и"}, {0xF8, "г"}, {0xFD, "а"}, {0xFE, "•"},
    };
    for (const auto& row : rows)
        expected[row.ascii] = codeIn("CP1251", row.character);
    fillUnsettled(expected, ' ');
    expectTable(expected, stdAsciiToAnsi);
}

TEST(CodePageTables, AnsiToAsciiHoldsTheRussianAlphabetTheListedRowsAndSpaces) {
    Expected expected = unsettled();
    for (int c = 0; c < 0x20; ++c)
        expected[c] = '0';
    // The range stops before 0x7F, which stays unsettled and ends up as a space.
    for (int c = 0x20; c < 0x7F; ++c)
        expected[c] = c;
    // This must follow the identity loop, which would otherwise put '_' back.
    expected['_'] = '-';
    for (const std::string& letters : {kCapitals, kSmallLetters}) {
        Alphabet alphabet = russian(letters);
        for (std::size_t i = 0; i < alphabet.ansi.size(); ++i)
            expected[code(alphabet.ansi[i])] = code(alphabet.ascii[i]);
    }
    // "\u00AD" is the soft hyphen.
    const struct {
        const char* character;
        int ascii;
    } rows[] = {
        {"Ђ", 0xD3},      {"Љ", 0xCD}, {"Њ", 0xCB}, {"Ћ", 0xD2}, {"Џ", 0xCA}, {"ђ", 0xD4},
        {"•", 0xFE},      {"™", 'T'},  {"љ", 0xC4}, {"њ", 0xC2}, {"ћ", 0xD1}, {"џ", 0xC1},
        {"Ј", 'J'},       {"Ґ", 0xF2}, {"Ё", 0xF0}, {"©", 'C'},  {"Є", 0xF4}, {"«", 0xD7},
        {"\u00AD", 0xAF}, {"®", 'R'},  {"Ї", 0xF8}, {"°", 0xB0}, {"І", 0xF6}, {"і", 0xF7},
        {"ґ", 0xF3},      {"ё", 0xF1}, {"№", 0xC3}, {"є", 0xF5}, {"»", 0xD8}, {"ј", 'j'},
        {"ї", 0xF9},
    };
    // Here the character's 1251 code is the index and the ASCII code the value: № sets entry 0xB9
    // to 0xC3.
    for (const auto& row : rows)
        expected[codeIn("CP1251", row.character)] = row.ascii;
    fillUnsettled(expected, ' ');
    expectTable(expected, stdAnsiToAscii);
}

TEST(CodePageTables, AnsiToUnicodeIsWindows1251AboveTheControlCodes) {
    for (int c = 0x20; c < 0x100; ++c) {
        if (c == 0x98)
            continue; // undefined in 1251
        // Naming the byte order in UTF-16LE keeps iconv from adding a byte order mark, so each
        // character gives exactly two bytes.
        std::optional<std::string> unit = convert("CP1251", "UTF-16LE", std::string(1, char(c)));
        ASSERT_TRUE(unit && unit->size() == 2) << "code 0x" << std::hex << c;
        // The low byte comes first: 0x88 gives AC 20, and 0xAC | 0x20 << 8 is 0x20AC. Without
        // code(), a negative char would set all the upper bits.
        EXPECT_EQ(stdAnsiToUnicode(c), code((*unit)[0]) | code((*unit)[1]) << 8)
            << "code 0x" << std::hex << c;
    }
    EXPECT_EQ(stdAnsiToUnicode(0x98), 0x98);
    for (int c = 0; c < 0x20; ++c)
        EXPECT_EQ(stdAnsiToUnicode(c), u'0') << c;
}

TEST(AsciiCase, FoldsLatinLettersAndTheRussianAlphabetOfCodePage866Only) {
    Expected upper = unsettled();
    Expected lower = unsettled();
    for (int c = 'a'; c <= 'z'; ++c) {
        upper[c] = c - 0x20;
        lower[c - 0x20] = c;
    }
    Alphabet capitals = russian(kCapitals);
    Alphabet small = russian(kSmallLetters);
    ASSERT_EQ(capitals.ascii.size(), small.ascii.size());
    for (std::size_t i = 0; i < capitals.ascii.size(); ++i) {
        // The UTF-8 offset is twice the letter index, so Ё at index 6 is found at bytes 12 and 13.
        // Without the skip, the test would expect 0xF1 to fold to 0xF0.
        if (kCapitals.substr(2 * i, 2) == "Ё")
            continue; // Ё and ё keep their codes
        // The pairs are taken from the alphabets because the distance varies: а to п lie 0x20
        // above their capitals, р to я 0x50.
        upper[code(small.ascii[i])] = code(capitals.ascii[i]);
        lower[code(capitals.ascii[i])] = code(small.ascii[i]);
    }
    // What is left maps to itself. fillUnsettled cannot do this, since it writes one value
    // everywhere.
    for (int c = 0; c < 256; ++c) {
        if (upper[c] < 0)
            upper[c] = c;
        if (lower[c] < 0)
            lower[c] = c;
    }
    expectTable(upper, stdUpperAscii);
    expectTable(lower, stdLowerAscii);
}

} // namespace
