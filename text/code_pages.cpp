// Conversions between the suite's two 8-bit Cyrillic codes and from the ANSI code to UTF-16,
// through three fixed tables. The compiler builds each table from the ranges that follow a rule
// (the alphabet keeps its order in every code); only the rows that break the rule are listed.
// The two byte tables are not inverses: a code with no counterpart in the other code becomes a
// space, and a few characters are given a look-alike (™ becomes the Latin T).
#include "std32.h"
#include "text/ascii_case.h"
#include "text/byte_table.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

using namespace std32;

using UnicodeTable = std::array<StdUnicodeChar, 256>;

struct UnicodeRow {
    unsigned char from;
    StdUnicodeChar to;
};

constexpr unsigned char kSpace = 0x20;
constexpr unsigned char kNumeroSignAnsi = 0xB9;

// The suite's own part of the upper half of the ASCII code (0xB0-0xDF, 0xF0-0xFF): the codes
// that hold a character. The rest of it holds none.
constexpr ByteRow kAsciiToAnsiRows[] = {
    {0xB0, 0xE4}, // д
    {0xC0, 0xB8}, // ё
    {0xC2, 0xBF}, // ї
    {0xC3, 0xB9}, // №
    {0xC5, 0xAF}, // Ї
    {0xC6, 0xB2}, // І (Ukrainian)
    {0xC7, 0xA5}, // Ґ
    {0xC8, 0xA8}, // Ё
    {0xC9, 0xBA}, // є
    {0xCC, 0xAA}, // Є
    {0xD0, 0x99}, // ™
    {0xD5, 0x22}, // quotation mark
    {0xD6, 0xB4}, // ґ
    {0xD7, 0xAB}, // «
    {0xD8, 0xBB}, // »
    {0xDA, 0xB3}, // і (Ukrainian)
    {0xDD, 0xA9}, // ©
    {0xDE, 0xAE}, // ®
    {0xF0, 0xA8}, // Ё
    {0xF1, 0xB8}, // ё
    {0xF5, 0xF2}, // т
    {0xF7, 0xE8}, // и
    {0xF8, 0xE3}, // г
    {0xFD, 0xE0}, // а
    {0xFE, 0x95}, // • bullet
};

// The characters of 0x80-0xBF of the ANSI code that the ASCII code holds.
constexpr ByteRow kAnsiToAsciiRows[] = {
    {0x80, 0xD3}, // Ђ
    {0x8A, 0xCD}, // Љ
    {0x8C, 0xCB}, // Њ
    {0x8E, 0xD2}, // Ћ
    {0x8F, 0xCA}, // Џ
    {0x90, 0xD4}, // ђ
    {0x95, 0xFE}, // • bullet
    {0x99, 0x54}, // ™ as Latin T
    {0x9A, 0xC4}, // љ
    {0x9C, 0xC2}, // њ
    {0x9E, 0xD1}, // ћ
    {0x9F, 0xC1}, // џ
    {0xA3, 0x4A}, // Ј as Latin J
    {0xA5, 0xF2}, // Ґ
    {0xA8, 0xF0}, // Ё
    {0xA9, 0x43}, // © as Latin C
    {0xAA, 0xF4}, // Є
    {0xAB, 0xD7}, // «
    {0xAD, 0xAF}, // soft hyphen
    {0xAE, 0x52}, // ® as Latin R
    {0xAF, 0xF8}, // Ї
    {0xB0, 0xB0}, // °
    {0xB2, 0xF6}, // І (Ukrainian)
    {0xB3, 0xF7}, // і (Ukrainian)
    {0xB4, 0xF3}, // ґ
    {0xB8, 0xF1}, // ё
    {0xB9, 0xC3}, // №
    {0xBA, 0xF5}, // є
    {0xBB, 0xD8}, // »
    {0xBC, 0x6A}, // ј as Latin j
    {0xBF, 0xF9}, // ї
};

// Code page 1251 keeps the Latin-1 characters of 0x80-0xBF where Latin-1 has them; these are
// the positions where it holds other characters. 0x98, which it leaves undefined, keeps its
// own value as well.
constexpr UnicodeRow kAnsiToUnicodeRows[] = {
    {0x80, 0x0402}, // Ђ
    {0x81, 0x0403}, // Ѓ
    {0x82, 0x201A}, // single low quotation mark
    {0x83, 0x0453}, // ѓ
    {0x84, 0x201E}, // double low quotation mark
    {0x85, 0x2026}, // ellipsis
    {0x86, 0x2020}, // dagger
    {0x87, 0x2021}, // double dagger
    {0x88, 0x20AC}, // euro sign
    {0x89, 0x2030}, // per mille sign
    {0x8A, 0x0409}, // Љ
    {0x8B, 0x2039}, // single left angle quotation mark
    {0x8C, 0x040A}, // Њ
    {0x8D, 0x040C}, // Ќ
    {0x8E, 0x040B}, // Ћ
    {0x8F, 0x040F}, // Џ
    {0x90, 0x0452}, // ђ
    {0x91, 0x2018}, // left single quotation mark
    {0x92, 0x2019}, // right single quotation mark
    {0x93, 0x201C}, // left double quotation mark
    {0x94, 0x201D}, // right double quotation mark
    {0x95, 0x2022}, // bullet
    {0x96, 0x2013}, // en dash
    {0x97, 0x2014}, // em dash
    {0x99, 0x2122}, // trade mark sign
    {0x9A, 0x0459}, // љ
    {0x9B, 0x203A}, // single right angle quotation mark
    {0x9C, 0x045A}, // њ
    {0x9D, 0x045C}, // ќ
    {0x9E, 0x045B}, // ћ
    {0x9F, 0x045F}, // џ
    {0xA1, 0x040E}, // Ў
    {0xA2, 0x045E}, // ў
    {0xA3, 0x0408}, // Ј
    {0xA5, 0x0490}, // Ґ
    {0xA8, 0x0401}, // Ё
    {0xAA, 0x0404}, // Є
    {0xAF, 0x0407}, // Ї
    {0xB2, 0x0406}, // І (Ukrainian)
    {0xB3, 0x0456}, // і (Ukrainian)
    {0xB4, 0x0491}, // ґ
    {0xB8, 0x0451}, // ё
    {0xB9, 0x2116}, // №
    {0xBA, 0x0454}, // є
    {0xBC, 0x0458}, // ј
    {0xBD, 0x0405}, // Ѕ
    {0xBE, 0x0455}, // ѕ
    {0xBF, 0x0457}, // ї
};

constexpr ByteTable makeAsciiToAnsi() {
    ByteTable table{};
    for (int code = 0; code < 256; ++code) {
        if (code < 0x80)
            table[code] = byte(code);
        else if (code < 0xB0) // А..п
            table[code] = byte(code + 0x40);
        else if (code >= 0xE0 && code < 0xF0) // р..я
            table[code] = byte(code + 0x10);
        else
            table[code] = kSpace;
    }
    table['#'] = kNumeroSignAnsi;
    table['^'] = kNumeroSignAnsi;
    applyRows(table, kAsciiToAnsiRows);
    return table;
}

constexpr ByteTable makeAnsiToAscii() {
    ByteTable table{};
    for (int code = 0; code < 256; ++code) {
        if (code < 0x20)
            table[code] = '0';
        else if (code < 0x7F)
            table[code] = byte(code);
        else if (code < 0xC0)
            table[code] = kSpace;
        else if (code < 0xF0) // А..п
            table[code] = byte(code - 0x40);
        else // р..я
            table[code] = byte(code - 0x10);
    }
    table['_'] = '-';
    applyRows(table, kAnsiToAsciiRows);
    return table;
}

constexpr UnicodeTable makeAnsiToUnicode() {
    UnicodeTable table{};
    for (int code = 0; code < 256; ++code) {
        if (code < 0x20)
            table[code] = u'0';
        else if (code < 0xC0)
            table[code] = static_cast<StdUnicodeChar>(code);
        else // А..я, in the order of the alphabet from U+0410
            table[code] = static_cast<StdUnicodeChar>(0x0410 + (code - 0xC0));
    }
    applyRows(table, kAnsiToUnicodeRows);
    return table;
}

constexpr ByteTable kAsciiToAnsi = makeAsciiToAnsi();
constexpr ByteTable kAnsiToAscii = makeAnsiToAscii();
constexpr UnicodeTable kAnsiToUnicode = makeAnsiToUnicode();

void convertString(char* text, const ByteTable& table) {
    if (!text)
        return;
    for (; *text; ++text)
        *text = static_cast<char>(entry(table, *text));
}

// Four bytes at a time, read and written as one word: fewer loads and stores than a byte at a
// time, and a form the compiler does not turn into vector code (its vector form of a table
// look-up only emulates a gather and is slower than the plain loop).
void convertCount(char* buffer, int32_t count, const ByteTable& table) {
    if (!buffer)
        return;
    int32_t i = 0;
    for (; count - i >= 4; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, buffer + i, sizeof word);
        word = std::uint32_t{table[word & 0xFF]} | std::uint32_t{table[word >> 8 & 0xFF]} << 8 |
               std::uint32_t{table[word >> 16 & 0xFF]} << 16 |
               std::uint32_t{table[word >> 24]} << 24;
        std::memcpy(buffer + i, &word, sizeof word);
    }
    for (; i < count; ++i)
        buffer[i] = static_cast<char>(entry(table, buffer[i]));
}

// Converts the source up to its terminator and terminates the destination: one pass that tests
// each byte as it converts it, as measuring the source first reads it twice.
void convertToUnicode(StdUnicodeChar* destination, const char* source) {
    if (source) {
        for (; *source; ++source)
            *destination++ = entry(kAnsiToUnicode, *source);
    }
    *destination = 0;
}

// The same, stopping after limit bytes too. Written apart from the form above: one loop for both,
// its limit SIZE_MAX for the uncounted form, made each of them slower than a plain loop.
void convertToUnicode(StdUnicodeChar* destination, const char* source, std::size_t limit) {
    if (source) {
        for (std::size_t i = 0; i < limit; ++i) {
            char byte = source[i];
            if (byte == 0)
                break;
            *destination++ = entry(kAnsiToUnicode, byte);
        }
    }
    *destination = 0;
}

} // namespace

extern "C" {

unsigned char stdAsciiToAnsi(int character) {
    return entry(kAsciiToAnsi, character);
}

unsigned char stdAnsiToAscii(int character) {
    return entry(kAnsiToAscii, character);
}

void stdStrAsciiToAnsi(char* text) {
    convertString(text, kAsciiToAnsi);
}

void stdStrAnsiToAscii(char* text) {
    convertString(text, kAnsiToAscii);
}

void stdStrNAsciiToAnsi(char* buffer, int32_t count) {
    convertCount(buffer, count, kAsciiToAnsi);
}

void stdStrNAnsiToAscii(char* buffer, int32_t count) {
    convertCount(buffer, count, kAnsiToAscii);
}

StdUnicodeChar stdAnsiToUnicode(int character) {
    return entry(kAnsiToUnicode, character);
}

void stdStrAnsiToUnicode(StdUnicodeChar* destination, const char* source) {
    if (destination)
        convertToUnicode(destination, source);
}

// The limit counts bytes, as in the other counted conversions: at most limit code units and
// the terminator, so a destination of limit + 1 units is always enough.
void stdStrNAnsiToUnicode(StdUnicodeChar* destination, const char* source, int32_t limit) {
    if (destination)
        convertToUnicode(destination, source, limit > 0 ? static_cast<std::size_t>(limit) : 0);
}

unsigned char stdUpperAscii(int character) {
    return std32::upperAscii(static_cast<unsigned char>(character));
}

unsigned char stdLowerAscii(int character) {
    return std32::lowerAscii(static_cast<unsigned char>(character));
}

} // extern "C"
