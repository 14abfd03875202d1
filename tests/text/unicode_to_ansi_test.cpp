// UTF-16 to the ANSI code goes through the system's ANSI code page: the same text gives code
// page 1251 bytes on a Russian system, 1252 bytes (with "?" for what 1252 lacks) on an English
// one, and under the double-byte code page 932 of a Japanese system a text whose bytes outnumber
// its code units fails rather than overrun the destination. Each test skips itself on a system
// with another code page; the locale runs of CTest fail on a skip.
#include "std32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

const char kFiller = '#';

// The bytes written, and whether every byte from the capacity (one per source code unit) to the
// end of a larger buffer is still the filler: the function never writes a terminator, nor past
// the capacity it takes.
struct Converted {
    int result;
    std::string bytes;
    bool untouchedPastCapacity;
};

Converted convert(const wchar_t* text) {
    size_t capacity = std::wstring(text).size();
    std::string buffer(capacity + 16, kFiller);
    int result = stdStrUnicodeToAnsi(buffer.data(), text);
    int written = result > 0 ? result : 0;
    return {result, buffer.substr(0, written),
            buffer.find_first_not_of(kFiller, capacity) == std::string::npos};
}

struct Case {
    const wchar_t* text;
    int result;
    const char* bytes;
};

void expectConversions(UINT codePage, std::initializer_list<Case> cases) {
    if (GetACP() != codePage)
        GTEST_SKIP() << "needs the ANSI code page " << codePage << ", the system has " << GetACP();
    for (const Case& expected : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << codePage << ", case " << expected.bytes);
        Converted converted = convert(expected.text);
        EXPECT_EQ(converted.result, expected.result);
        EXPECT_EQ(converted.bytes, expected.bytes);
        EXPECT_TRUE(converted.untouchedPastCapacity);
    }
}

TEST(UnicodeToAnsiRussian, RussianCodePageGivesWindows1251Bytes) {
    expectConversions(1251, {{L"Привет, №5 Ёё", 13,
                              "\xCF\xF0\xE8\xE2\xE5\xF2, \xB9"
                              "5 \xA8\xB8"}});
}

TEST(UnicodeToAnsiEnglish, EnglishCodePageGivesWindows1252BytesAndQuestionMarks) {
    expectConversions(1252, {{L"café €1 Мир", 11,
                              "caf\xE9 \x80"
                              "1 ???"}});
}

// Half-width katakana take one byte in 932 and fit; kanji and Cyrillic letters take two, so a
// text with any of them needs more bytes than it has code units and gives 0.
TEST(UnicodeToAnsiJapanese, DoubleByteCodePageFailsRatherThanOverrun) {
    expectConversions(932, {{L"abc ｱｲｳ", 7, "abc \xB1\xB2\xB3"},
                            {L"日本", 0, ""},
                            {L"ab日", 0, ""},
                            {L"日本語 abc", 0, ""},
                            {L"Привет, №5 Ёё", 0, ""},
                            {L"café €1 Мир", 0, ""}});
}

TEST(UnicodeToAnsi, EmptyTextWritesNothingAndGivesZero) {
    Converted converted = convert(L"");
    EXPECT_EQ(converted.result, 0);
    EXPECT_TRUE(converted.untouchedPastCapacity);
    EXPECT_EQ(stdStrUnicodeToAnsi(nullptr, L"abc"), 0);
    char untouched[4] = {kFiller, kFiller, kFiller, kFiller};
    EXPECT_EQ(stdStrUnicodeToAnsi(untouched, nullptr), 0);
    EXPECT_EQ(std::string(untouched, 4), "####");
}

} // namespace
