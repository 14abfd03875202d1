// The conversions as callers see them: single characters, the string forms and where they
// stop, the counted forms and the characters that do not survive a round trip.
#include "std32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Russian "Привет" in both codes.
const char kPrivetAnsi[] = "\xCF\xF0\xE8\xE2\xE5\xF2";
const char kPrivetAscii[] = "\x8F\xE0\xA8\xA2\xA5\xE2";

// No entry of the ANSI to Unicode table has this value (the highest is 0x2122), so a unit that
// still holds it was not written.
constexpr StdUnicodeChar kUntouched = 0xBEEF;

TEST(CodePageCharacters, OnlyTheLowEightBitsCount) {
    for (int high : {0x100, 0x7F00, -0x100, 0x12345600}) {
        // Each value of high has a zero low byte, so the OR sets that byte alone: -0x100 | 0x23 is
        // negative, yet its low byte is still '#', which gives 0xB9.
        EXPECT_EQ(stdAsciiToAnsi(high | 0x23), 0xB9);
        EXPECT_EQ(stdAnsiToAscii(high | 0xC0), 0x80);
        EXPECT_EQ(stdAnsiToUnicode(high | 0xB9), 0x2116);
        EXPECT_EQ(stdUpperAscii(high | 0xA0), 0x80);
        EXPECT_EQ(stdLowerAscii(high | 0x9F), 0xEF);
    }
    // A char of 0xFF passed as an int is -1 where char is signed; both forms must reach the same
    // entry.
    EXPECT_EQ(stdAnsiToAscii(-1), stdAnsiToAscii(0xFF));
}

TEST(CodePageCharacters, SpecialRowsAndControlCodes) {
    struct Case {
        unsigned char (*convert)(int);
        int in;
        int out;
    } cases[] = {
        {stdAsciiToAnsi, '#', 0xB9}, {stdAsciiToAnsi, '^', 0xB9}, {stdAsciiToAnsi, 0x00, 0x00},
        {stdAsciiToAnsi, 0xB1, ' '}, {stdAnsiToAscii, 0x00, '0'}, {stdAnsiToAscii, 0x1F, '0'},
        {stdAnsiToAscii, '_', '-'},  {stdAnsiToAscii, 0x7F, ' '}, {stdAnsiToAscii, 0x98, ' '},
        {stdAnsiToAscii, '#', '#'},  {stdUpperAscii, 0xF1, 0xF1}, {stdUpperAscii, 0xE0, 0x90},
        {stdUpperAscii, 'q', 'Q'},   {stdLowerAscii, 0xF0, 0xF0}, {stdLowerAscii, 0x80, 0xA0},
        {stdLowerAscii, 0x90, 0xE0}, {stdLowerAscii, 'Q', 'q'},   {stdUpperAscii, 0xB0, 0xB0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.convert(c.in), c.out) << "code 0x" << std::hex << c.in;
    // Control codes become the digit '0' rather than zero, so a converted string gets no early
    // terminator from them.
    for (int c = 1; c < 0x20; ++c)
        EXPECT_EQ(stdAnsiToUnicode(c), u'0') << c;
    EXPECT_EQ(stdAnsiToUnicode(0x88), 0x20AC);
    EXPECT_EQ(stdAnsiToUnicode(0x98), 0x98);
}

TEST(CodePageCharacters, RoundTripsKeepYoAndNumeroButLoseGhe) {
    EXPECT_EQ(stdAnsiToAscii(0xA8), 0xF0);
    EXPECT_EQ(stdAsciiToAnsi(0xF0), 0xA8);
    EXPECT_EQ(stdAnsiToAscii(0xB9), 0xC3);
    EXPECT_EQ(stdAsciiToAnsi(0xC3), 0xB9);
    // Ґ goes to 0xF2, but the table for the way back has no row for 0xF2, so it returns as a
    // space.
    EXPECT_EQ(stdAnsiToAscii(0xA5), 0xF2);
    EXPECT_EQ(stdAsciiToAnsi(0xF2), ' ');
}

TEST(CodePageStrings, ConvertInPlaceUpToTheTerminatorOnly) {
    // Six letters, a space and '#' fill indexes 0 to 7; the explicit zero at 8 ends the text, and
    // the byte at 9 shows whether a conversion ran on.
    char text[] = "\xCF\xF0\xE8\xE2\xE5\xF2 #\0\xC0";
    stdStrAnsiToAscii(text);
    EXPECT_EQ(std::string(text, 8), std::string(kPrivetAscii) + " #");
    EXPECT_EQ(text[8], '\0');
    EXPECT_EQ(text[9], '\xC0');

    stdStrAsciiToAnsi(text);
    // '#' survived the first conversion unchanged but becomes № on the way back, so the text does
    // not return to its first form.
    EXPECT_EQ(std::string(text, 8), std::string(kPrivetAnsi) + " \xB9");
    EXPECT_EQ(text[9], '\xC0');
}

TEST(CodePageStrings, CountedFormsConvertZeroBytesAndStopAtTheCount) {
    char ansi[] = {'\xC0', '\0', '_', '\xC0', '\xC0'};
    stdStrNAnsiToAscii(ansi, 4);
    // The literal is split because "\x80" followed by the digit 0 would be read as one longer hex
    // escape. The last byte lies past the count and keeps its value.
    EXPECT_EQ(std::string(ansi, 5), std::string("\x80"
                                                "0-\x80\xC0",
                                                5));

    char ascii[] = {'\x80', '\0', '#', '\x80', '\x80'};
    stdStrNAsciiToAnsi(ascii, 4);
    // In this direction a zero byte stays zero, so the length has to be given or the string would
    // end there.
    EXPECT_EQ(std::string(ascii, 5), std::string("\xC0\0\xB9\xC0\x80", 5));

    for (int32_t count : {0, -1, INT32_MIN}) {
        char untouched[] = "\xC0\xC0";
        stdStrNAnsiToAscii(untouched, count);
        stdStrNAsciiToAnsi(untouched, count);
        EXPECT_STREQ(untouched, "\xC0\xC0") << count;
    }
}

// The counted forms go several bytes at a time: every count from none to a few steps, from
// every start, converts exactly those bytes as the one-character form does.
TEST(CodePageStrings, CountedFormsConvertEveryByteOfEveryCount) {
    // Steps of 13 overlap, as the longest run converts 16 leading bytes; the last row starts at
    // 247 and wraps past 255, so every byte value gets converted.
    for (int first = 0; first < 256; first += 13) {
        char text[20];
        for (int i = 0; i < 20; ++i)
            text[i] = static_cast<char>(first + i);
        for (int start = 0; start < 4; ++start) {
            // Up to 13 covers no word step to three, with each possible remainder: 7 is one word
            // and three single bytes. The furthest end, 3 + 13 = 16, leaves four bytes to show an
            // overrun.
            for (int32_t count = 0; count <= 13; ++count) {
                char converted[20];
                std::memcpy(converted, text, sizeof text);
                stdStrNAnsiToAscii(converted + start, count);
                for (int i = 0; i < 20; ++i) {
                    bool inside = i >= start && i < start + count;
                    // The cast keeps both branches char; otherwise they would be promoted to int,
                    // and 0x80 would compare as 128 against -128 where char is signed.
                    EXPECT_EQ(converted[i], inside ? char(stdAnsiToAscii(text[i])) : text[i])
                        << "first " << first << ", start " << start << ", count " << count
                        << ", byte " << i;
                }
            }
        }
    }
}

std::vector<StdUnicodeChar> unicodeBuffer(std::size_t size) {
    return std::vector<StdUnicodeChar>(size, kUntouched);
}

TEST(CodePageStrings, AnsiToUnicodeWritesOneUnitPerByteAndATerminator) {
    std::vector<StdUnicodeChar> out = unicodeBuffer(10);
    stdStrAnsiToUnicode(out.data(), "\xCF\x01\xB9z");
    // 0xCF is 15 places after 0xC0, hence 0x0410 + 15 = 0x041F.
    std::vector<StdUnicodeChar> expected = {0x041F, u'0', 0x2116, u'z', 0, kUntouched};
    EXPECT_EQ(std::vector<StdUnicodeChar>(out.begin(), out.begin() + 6), expected);

    out = unicodeBuffer(2);
    stdStrAnsiToUnicode(out.data(), "");
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], kUntouched);
}

TEST(CodePageStrings, CountedAnsiToUnicodeConvertsAtMostTheLimitAndTerminates) {
    struct Case {
        const char* source;
        int32_t limit;
        std::size_t converted;
    } cases[] = {
        {"abcdef", 3, 3}, {"abc", 3, 3},  {"abc", 10, 3}, {"abc", 1, 1},
        {"abc", 0, 0},    {"abc", -5, 0}, {"", 4, 0},
    };
    for (const Case& c : cases) {
        std::vector<StdUnicodeChar> out = unicodeBuffer(12);
        stdStrNAnsiToUnicode(out.data(), c.source, c.limit);
        for (std::size_t i = 0; i < c.converted; ++i)
            EXPECT_EQ(out[i], static_cast<StdUnicodeChar>(c.source[i])) << c.source << c.limit;
        // The terminator comes after the converted units and is written even for a zero or
        // negative limit, so the destination needs room for one unit more than the limit.
        EXPECT_EQ(out[c.converted], 0) << c.source << " limit " << c.limit;
        EXPECT_EQ(out[c.converted + 1], kUntouched) << c.source << " limit " << c.limit;
    }
}

TEST(CodePageStrings, NullBuffersAreLeftAlone) {
    stdStrAsciiToAnsi(nullptr);
    stdStrAnsiToAscii(nullptr);
    stdStrNAsciiToAnsi(nullptr, 4);
    stdStrNAnsiToAscii(nullptr, 4);
    stdStrAnsiToUnicode(nullptr, "abc");
    stdStrNAnsiToUnicode(nullptr, "abc", 3);
    std::vector<StdUnicodeChar> out = unicodeBuffer(2);
    // A null source acts as an empty one: the destination still gets its terminator.
    stdStrAnsiToUnicode(out.data(), nullptr);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], kUntouched);
}

} // namespace
