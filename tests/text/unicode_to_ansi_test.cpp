// UTF-16 to the ANSI code goes through the system's ANSI code page: the same text gives code
// page 1251 bytes on a Russian system and 1252 bytes (with "?" for what 1252 lacks) on an
// English one. Each test skips itself on a system with the other code page.
#include "std32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The bytes written, and whether the byte after them is still the filler: the function never
// writes a terminator.
struct Converted {
    int result;
    std::string bytes;
    bool followedByFiller;
};

Converted convert(const wchar_t* text) {
    std::string buffer(64, '#');
    int result = stdStrUnicodeToAnsi(buffer.data(), text);
    int written = result > 0 ? result : 0;
    return {result, buffer.substr(0, written), buffer[written] == '#'};
}

TEST(UnicodeToAnsiRussian, RussianCodePageGivesWindows1251Bytes) {
    if (GetACP() != 1251)
        GTEST_SKIP() << "needs the Russian ANSI code page 1251, the system has " << GetACP();
    Converted converted = convert(L"Привет, №5 Ёё");
    EXPECT_EQ(converted.result, 13);
    EXPECT_EQ(converted.bytes, "\xCF\xF0\xE8\xE2\xE5\xF2, \xB9"
                               "5 \xA8\xB8");
    EXPECT_TRUE(converted.followedByFiller);
}

TEST(UnicodeToAnsiEnglish, EnglishCodePageGivesWindows1252BytesAndQuestionMarks) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "needs the English ANSI code page 1252, the system has " << GetACP();
    Converted converted = convert(L"café €1 Мир");
    EXPECT_EQ(converted.result, 11);
    EXPECT_EQ(converted.bytes, "caf\xE9 \x80"
                               "1 ???");
    EXPECT_TRUE(converted.followedByFiller);
}

TEST(UnicodeToAnsi, EmptyTextWritesNothingAndGivesZero) {
    Converted converted = convert(L"");
    EXPECT_EQ(converted.result, 0);
    EXPECT_TRUE(converted.followedByFiller);
    EXPECT_EQ(stdStrUnicodeToAnsi(nullptr, L"abc"), 0);
}

} // namespace
