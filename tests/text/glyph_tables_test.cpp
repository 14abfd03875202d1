// The glyph tables as the recognition code uses them: groups of alike shapes, their
// representatives, case classes and the folds between same-shaped cases.
#include "std32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The copy into a string makes comparisons go by content. Tests that care which table entry is
// returned compare the raw pointers instead.
std::string groupOf(int c) {
    return stdTeskGetTypeface(c);
}

// Letters written as letters (UTF-8) in the DOS Cyrillic code 866 that the tables use: А to П
// are 0x80 to 0x8F, Р to Я 0x90 to 0x9F, а to п 0xA0 to 0xAF, р to я 0xE0 to 0xEF; ASCII stays.
std::string dos(const std::string& utf8) {
    // Beyond ASCII this handles only the letters А to я, each two bytes long in UTF-8. Ё and ё lie
    // outside that range.
    std::string codes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            codes += static_cast<char>(lead);
            continue;
        }
        // The two UTF-8 bytes are joined into a code point and counted from А, U+0410. For р, D1
        // 80 gives 0x440 and so letter 0x30; the ++i also consumes the second byte.
        int letter = ((lead & 0x1F) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F)) - 0x410;
        // Small letters need two offsets because 866 places other characters between п at 0xAF and
        // р at 0xE0. Letter 0x30 plus 0xE0 - 0x30 gives 0xE0.
        int offset = letter < 0x20 ? 0x80 : letter < 0x30 ? 0xA0 - 0x20 : 0xE0 - 0x30;
        codes += static_cast<char>(offset + letter);
    }
    return codes;
}

TEST(TypefaceGroups, ListedGroupsAreSharedByTheirCodesInTheirOrder) {
    // The same members can appear in different orders depending on the code asked for: '0' gives
    // 0oOоО while Latin O gives Oo0оО. That is why such codes have separate rows.
    struct Case {
        std::string codes; // Latin, digits and Cyrillic letters that share the group
        std::string group;
    } cases[] = {
        {"0oОо", "0oOоО"}, {"O", "Oo0оО"},   {"1", "1lI"},  {"Il", "Il1"}, {"z", "zZ2"},
        {"3З", "3зЗ"},     {"з", "зЗ3"},     {"Чч", "Чч4"}, {"Вв", "ВвB"}, {"cСс", "cCсС"},
        {"н", "нНH"},      {"pРр", "pPрР"},  {"Тт", "ТTт"}, {"V", "Vv"},   {"w", "wW"},
        {"XxХх", "XxХх"},  {"YyУу", "YyуУ"}, {"Ьь", "Ььb"}, {"eе", "eе"},  {"g", "g9"},
    };
    for (const Case& c : cases) {
        std::string codes = dos(c.codes), group = dos(c.group);
        for (char code : codes) {
            EXPECT_EQ(groupOf(code), group) << "code 0x" << std::hex << int(code & 0xFF);
            // Codes of one row must return the very same pointer, not just equal text.
            EXPECT_EQ(stdTeskGetTypeface(code), stdTeskGetTypeface(codes[0]));
        }
    }
}

TEST(TypefaceGroups, SixteenCyrillicLettersPairWithTheirOtherCase) {
    const unsigned char capitals[] = {0x83, 0x84, 0x86, 0x88, 0x89, 0x8B, 0x8F, 0x94,
                                      0x96, 0x98, 0x99, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F};
    // Each group begins with the code that was asked for, so the two cases of a letter give the
    // same pair in opposite order.
    for (unsigned char capital : capitals) {
        char small = static_cast<char>(stdLowerAscii(capital));
        EXPECT_EQ(groupOf(capital), std::string({char(capital), small})) << int(capital);
        EXPECT_EQ(groupOf(small), std::string({small, char(capital)})) << int(capital);
    }
}

TEST(TypefaceGroups, ControlCodesHaveEmptyGroupsAndOtherCodesStandAlone) {
    for (int c = 0; c < 0x20; ++c) {
        // The empty group is a real string and not null, so a caller can scan the result without a
        // null check.
        ASSERT_NE(stdTeskGetTypeface(c), nullptr);
        EXPECT_STREQ(stdTeskGetTypeface(c), "") << c;
    }
    // Standing alone is a property of the code asked for: 0x39, the digit 9, lists only itself
    // although the group of 'g' contains it.
    for (int c : {0x20, 0x21, 0x36, 0x39, 0x44, 0x66, 0x81, 0xA1, 0xB0, 0xF0, 0xF1, 0xFF})
        EXPECT_EQ(groupOf(c), std::string(1, char(c))) << "code 0x" << std::hex << c;
}

TEST(TypefaceGroups, EveryPrintableCodeBelongsToItsOwnGroupAndZeroToNone) {
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(stdTeskCompareChar(c, c), c >= 0x20 ? 1 : 0) << c;
        // Zero needs an answer of its own: a plain strchr over the group would find the terminator
        // and report a match. 0x100 counts as zero too, because its low byte is zero.
        EXPECT_EQ(stdTeskCompareChar(c, 0), 0) << c;
        EXPECT_EQ(stdTeskCompareChar(c, 0x100), 0) << c;
    }
}

TEST(TypefaceGroups, MembershipIsNotSymmetric) {
    // The first code selects the group and the second is looked up in it, so the argument order
    // matters: 'g' contains 9, but 9 does not contain 'g'. The second code is cut to its low byte:
    // 0x130 is 0x30, and -0xCD is 0x33.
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
        // Digits and '#' count as capital height, along with Ё at 0xF0.
        bool capitalHeight = c == '#' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                             (c >= 0x80 && c <= 0x9F) || c == 0xF0;
        // The codes 0xB0 to 0xDF between the two Cyrillic ranges belong to neither class and must
        // give 0.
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
        // а, б and е (0xA0, 0xA1, 0xA5) are left out, so they keep their code in the upward fold;
        // so does ё at 0xF1, which is outside both ranges.
        bool cyrillicSmall = (c >= 0xA2 && c <= 0xAF && c != 0xA5) || (c >= 0xE0 && c <= 0xEF);
        bool foldsUp = cyrillicSmall || latinSmall.find(char(c)) != std::string::npos;
        // The order of the conditions matters: control codes become a space and the quotation mark
        // an apostrophe before letters are considered. Other codes that do not fold return
        // unchanged.
        int up = c < 0x20 ? 0x20 : c == '"' ? '\'' : foldsUp ? stdUpperAscii(c) : c;
        EXPECT_EQ(stdTeskSetUpperCase(c), up) << std::hex << c;

        bool cyrillicCapital = c >= 0x82 && c <= 0x9F && c != 0x85;
        // strchr also finds the terminator, so without the test for zero, code 0 would count as
        // one of the letters.
        bool foldsDown = cyrillicCapital || (c != 0 && std::strchr("COPSUVWXYZ", c) != nullptr);
        // The downward fold exchanges C and c, so applying it twice gives back the letter it
        // started with. The other small letters stay as they are.
        int down = c < 0x20    ? 0x20
                   : c == '"'  ? '\''
                   : c == 'c'  ? 'C'
                   : foldsDown ? stdLowerAscii(c)
                               : c;
        EXPECT_EQ(stdTeskSetLowerCase(c), down) << std::hex << c;
    }
    // These literal results do not go through stdUpperAscii or stdLowerAscii, so an error shared
    // by the folds and those functions still shows up.
    EXPECT_EQ(stdTeskSetUpperCase(0xA2), 0x82);
    EXPECT_EQ(stdTeskSetUpperCase(0xA0), 0xA0);
    EXPECT_EQ(stdTeskSetUpperCase('a'), 'a');
    EXPECT_EQ(stdTeskSetUpperCase(0x09), 0x20);
    EXPECT_EQ(stdTeskSetLowerCase('C'), 'c');
    EXPECT_EQ(stdTeskSetLowerCase('c'), 'C');
}

} // namespace
