// The glyph tables as the recognition code uses them: groups of alike shapes, their
// representatives, case classes and the folds between same-shaped cases.
#include "std32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string groupOf(int c) {
    return stdTeskGetTypeface(c);
}

TEST(TypefaceGroups, ListedGroupsAreSharedByTheirCodesInTheirOrder) {
    struct Case {
        std::string codes;
        std::string group;
    } cases[] = {
        {"\x30\x6F\x8E\xAE", "\x30\x6F\x4F\xAE\x8E"},
        {"\x4F", "\x4F\x6F\x30\xAE\x8E"},
        {"\x31", "\x31\x6C\x49"},
        {"\x49\x6C", "\x49\x6C\x31"},
        {"\x7A", "\x7A\x5A\x32"},
        {"\x33\x87", "\x33\xA7\x87"},
        {"\xA7", "\xA7\x87\x33"},
        {"\x97\xE7", "\x97\xE7\x34"},
        {"\x82\xA2", "\x82\xA2\x42"},
        {"\x63\x91\xE1", "\x63\x43\xE1\x91"},
        {"\xAD", "\xAD\x8D\x48"},
        {"\x70\x90\xE0", "\x70\x50\xE0\x90"},
        {"\x92\xE2", "\x92\x54\xE2"},
        {"\x56", "\x56\x76"},
        {"\x77", "\x77\x57"},
        {"\x58\x78\x95\xE5", "\x58\x78\x95\xE5"},
        {"\x59\x79\x93\xE3", "\x59\x79\xE3\x93"},
        {"\x9C\xEC", "\x9C\xEC\x62"},
        {"\x65\xA5", "\x65\xA5"},
        {"\x67", "\x67\x39"},
    };
    for (const Case& c : cases) {
        for (char code : c.codes) {
            EXPECT_EQ(groupOf(code), c.group) << "code 0x" << std::hex << int(code & 0xFF);
            EXPECT_EQ(stdTeskGetTypeface(code), stdTeskGetTypeface(c.codes[0]));
        }
    }
}

TEST(TypefaceGroups, SixteenCyrillicLettersPairWithTheirOtherCase) {
    const unsigned char capitals[] = {0x83, 0x84, 0x86, 0x88, 0x89, 0x8B, 0x8F, 0x94,
                                      0x96, 0x98, 0x99, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F};
    for (unsigned char capital : capitals) {
        char small = static_cast<char>(stdLowerAscii(capital));
        EXPECT_EQ(groupOf(capital), std::string({char(capital), small})) << int(capital);
        EXPECT_EQ(groupOf(small), std::string({small, char(capital)})) << int(capital);
    }
}

TEST(TypefaceGroups, ControlCodesHaveEmptyGroupsAndOtherCodesStandAlone) {
    for (int c = 0; c < 0x20; ++c) {
        ASSERT_NE(stdTeskGetTypeface(c), nullptr);
        EXPECT_STREQ(stdTeskGetTypeface(c), "") << c;
    }
    for (int c : {0x20, 0x21, 0x36, 0x39, 0x44, 0x66, 0x81, 0xA1, 0xB0, 0xF0, 0xF1, 0xFF})
        EXPECT_EQ(groupOf(c), std::string(1, char(c))) << "code 0x" << std::hex << c;
}

TEST(TypefaceGroups, EveryPrintableCodeBelongsToItsOwnGroupAndZeroToNone) {
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(stdTeskCompareChar(c, c), c >= 0x20 ? 1 : 0) << c;
        EXPECT_EQ(stdTeskCompareChar(c, 0), 0) << c;
        EXPECT_EQ(stdTeskCompareChar(c, 0x100), 0) << c;
    }
}

TEST(TypefaceGroups, MembershipIsNotSymmetric) {
    struct Case {
        int character;
        int other;
        int32_t member;
    } cases[] = {
        {0x67, 0x39, 1}, {0x39, 0x67, 0}, {0x82, 0x42, 1},  {0x42, 0xA2, 0},
        {0x41, 0x61, 0}, {0x30, 0x8E, 1}, {0x4F, 0x130, 1}, {0xA7, -0xCD, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stdTeskCompareChar(c.character, c.other), c.member)
            << std::hex << c.character << " " << c.other;
}

TEST(GlyphRepresentatives, ListedShapesAndSmallLettersTakeTheirRepresentative) {
    struct Case {
        int code;
        int representative;
    } cases[] = {
        {0x00, 0x00}, {0x1F, 0x00}, {0x30, 0x8E}, {0x4F, 0x8E}, {0x6F, 0x8E}, {0x33, 0x87},
        {0x87, 0x33}, {0xA7, 0x33}, {0x31, 0x31}, {0x49, 0x49}, {0x6C, 0x6C}, {0x43, 0x91},
        {0x63, 0x91}, {0x73, 0x53}, {0x7A, 0x5A}, {0x75, 0x55}, {0x61, 0xA0}, {0x62, 0x9C},
        {0x65, 0xA5}, {0xA0, 0xA0}, {0xA1, 0xA1}, {0xA5, 0xA5}, {0xA2, 0x82}, {0xAF, 0x8F},
        {0xE0, 0x90}, {0xEF, 0x9F}, {0xF0, 0xF0}, {0xF1, 0xF1}, {0x8E, 0x8E}, {0x5A, 0x5A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stdTeskTypefaceChar(c.code), c.representative) << std::hex << c.code;
}

TEST(GlyphCase, ClassesOfCapitalHeightSmallAndOther) {
    for (int c = 0; c < 256; ++c) {
        bool capitalHeight = c == '#' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                             (c >= 0x80 && c <= 0x9F) || c == 0xF0;
        bool small = (c >= 'a' && c <= 'z') || (c >= 0xA0 && c <= 0xAF) ||
                     (c >= 0xE0 && c <= 0xEF) || c == 0xF1;
        EXPECT_EQ(stdTeskIsCase(c), capitalHeight ? 2 : small ? 1 : 0) << std::hex << c;
    }
}

// The folds change exactly the letters whose cases share a shape, besides control codes and
// the quotation mark.
TEST(GlyphCase, FoldsChangeOnlySameShapedLetters) {
    const std::string latinSmall = "copsuvwxyz";
    for (int c = 0; c < 256; ++c) {
        bool cyrillicSmall = (c >= 0xA2 && c <= 0xAF && c != 0xA5) || (c >= 0xE0 && c <= 0xEF);
        bool foldsUp = cyrillicSmall || latinSmall.find(char(c)) != std::string::npos;
        int up = c < 0x20 ? 0x20 : c == '"' ? '\'' : foldsUp ? stdUpperAscii(c) : c;
        EXPECT_EQ(stdTeskSetUpperCase(c), up) << std::hex << c;

        bool cyrillicCapital = c >= 0x82 && c <= 0x9F && c != 0x85;
        bool foldsDown = cyrillicCapital || (c != 0 && std::strchr("COPSUVWXYZ", c) != nullptr);
        int down = c < 0x20    ? 0x20
                   : c == '"'  ? '\''
                   : c == 'c'  ? 'C'
                   : foldsDown ? stdLowerAscii(c)
                               : c;
        EXPECT_EQ(stdTeskSetLowerCase(c), down) << std::hex << c;
    }
    EXPECT_EQ(stdTeskSetUpperCase(0xA2), 0x82);
    EXPECT_EQ(stdTeskSetUpperCase(0xA0), 0xA0);
    EXPECT_EQ(stdTeskSetUpperCase('a'), 'a');
    EXPECT_EQ(stdTeskSetUpperCase(0x09), 0x20);
    EXPECT_EQ(stdTeskSetLowerCase('C'), 'c');
    EXPECT_EQ(stdTeskSetLowerCase('c'), 'C');
}

} // namespace
