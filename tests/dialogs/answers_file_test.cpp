/*
 * Checks how remembered dialog answers are read from the text of a profile and which of them may
 * be written back. Reading fills a map from dialog key to answer code, taken from one section
 * only. Saving is the stricter side: a code must carry a mark, and its key must come back
 * unchanged from the line it would be written to and must not share that line with another key.
 * All of it works on texts and maps in memory, with no file involved.
 */
#include "dialogs/answers_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace answers = std32::answers;

answers::AnswerMap read(const std::string& text) {
    answers::AnswerMap map;
    answers::readAnswers(text, map);
    return map;
}

// A header counts only when it is complete: "[Dialog Rpt" without its bracket opens nothing.
// Inside the section a blank line or one without "=" is passed over, and of two lines with the
// same key the later wins, so "Overwrite" ends as 519.
TEST(AnswersFile, ReadsOnlyTheDialogRptSection) {
    answers::AnswerMap map = read("Before=518\n"
                                  "[Other]\n"
                                  "Other=519\n"
                                  "[Dialog\n"
                                  "Cut=1\n"
                                  "[Dialog Rpt\n"
                                  "Skipped=1\n"
                                  "[Dialog Rpt]\n"
                                  "Save changes=518\n"
                                  "\n"
                                  "no equals sign\n"
                                  "Overwrite=1\n"
                                  "After blank=262\n"
                                  "Overwrite=519\n"
                                  "[Next]\n"
                                  "Later=518\n");
    EXPECT_EQ(
        map, (answers::AnswerMap{{"Save changes", 518}, {"Overwrite", 519}, {"After blank", 262}}));
}

TEST(AnswersFile, KeyIsTheTextBeforeTheFirstEqualsAndTheValueReadsLikeAtoi) {
    // In "a=b=6" the value is "b=6", which starts with no digit and so reads as 0. Numbers out of
    // range stop at the limits of 32 bits. The lowest is spelled as a subtraction because
    // 2147483648 does not fit an int.
    struct Case {
        const char* line;
        const char* key;
        std::int32_t value;
    } cases[] = {
        {" spaced key =518", "spaced key", 518},
        {"a=b=6", "a", 0},
        {"=519", "", 519},
        {"k=  -7x", "k", -7},
        {"k=+12", "k", 12},
        {"k=\t519 trailing", "k", 519},
        {"k=", "k", 0},
        {"k=99999999999", "k", 2147483647},
        {"k=-99999999999", "k", -2147483647 - 1},
        {"Case=1", "Case", 1},
    };
    for (const Case& c : cases) {
        answers::AnswerMap map = read(std::string("[Dialog Rpt]\n") + c.line + "\n");
        EXPECT_EQ(map, (answers::AnswerMap{{c.key, c.value}})) << c.line;
    }
    EXPECT_EQ(read("[Dialog Rpt]\nCase=1\ncase=2").size(), 2u)
        << "case matters, last line has no LF";
}

TEST(AnswersFile, ALineLongerThan1023CharactersKeepsItsStartOnly) {
    // 1018 characters of key and the five of "=5195" make exactly 1023.
    std::string longKey(1018, 'k');
    // The first 1023 characters end with "=5195"; the rest of the line, which looks like a
    // section header, is dropped instead of ending the section.
    std::string text =
        "[Dialog Rpt]\n" + longKey + "=5195" + "[Other]" + std::string(2000, '9') + "\nnext=518\n";
    // "next" shows that the dropped part ends at the newline and that the section is still open
    // after it.
    EXPECT_EQ(read(text), (answers::AnswerMap{{longKey, 5195}, {"next", 518}}));
    // Digits beyond the 1023rd character are no part of the value.
    EXPECT_EQ(read("[Dialog Rpt]\n" + longKey + "=5195" + "9999\n"),
              (answers::AnswerMap{{longKey, 5195}}));
}

// The profile writer finds its section whatever the letter case, and an editor may put a
// byte-order mark in front of the file.
TEST(AnswersFile, TheSectionIsFoundAsTheWriterFindsIt) {
    EXPECT_EQ(read("[dialog rpt]\nA=518\n"), (answers::AnswerMap{{"A", 518}}));
    EXPECT_EQ(read("\xEF\xBB\xBF[DIALOG RPT]\nA=518\n"), (answers::AnswerMap{{"A", 518}}));
    // The mark in front does not make the first line part of the section: "A=1" stands before the
    // header and is ignored.
    EXPECT_EQ(read("\xEF\xBB\xBF"
                   "A=1\n[Dialog Rpt]\nA=518\n"),
              (answers::AnswerMap{{"A", 518}}));
    EXPECT_TRUE(answers::isUtf8Text("\xEF\xBB\xBF[Dialog Rpt]\n"));
    EXPECT_FALSE(answers::isUtf8Text("[Dialog Rpt]\n\xEF\xBB\xBF"));
}

// A remembered code is a mark, 0x100 or 0x200 or both, plus an answer: 0x207 is 0x200 with 7. A
// bare answer such as 6 has no mark, 512 is a mark without an answer, 0x208 goes past the highest
// answer, and 0x1207 has a bit that belongs to neither.
TEST(AnswersFile, OnlyAMarkedAnswerCodeIsRemembered) {
    struct Case {
        std::int32_t value;
        bool remembered;
    } cases[] = {
        {6, false},     {0, false},      {0x206, true}, {0x106, true}, {0x201, true},
        {0x207, true},  {0x306, true},   {-1, false},   {512, false},  {256, false},
        {0x208, false}, {0x1207, false}, {-769, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answers::isRemembered(c.value), c.remembered) << c.value;
    EXPECT_EQ(answers::answerOf(0x207), 7);
    // Both marks are taken off, not just one.
    EXPECT_EQ(answers::answerOf(0x306), 6);
}

// The longest key follows from the reader's limit of 1023 characters: "=" and a code of three
// decimal digits, such as 518, take four, leaving 1019. Padding fails because the reader trims it,
// and "[" as the first visible character because the line would look like a header. A "]" or "["
// further in does no harm.
TEST(AnswersFile, OnlyKeysThatReadBackExactlyAreSaved) {
    struct Case {
        std::string key;
        bool readsBack;
    } cases[] = {
        {"Save changes", true},
        {"", true},
        {"a]b[", true},
        {";x", false},
        {"\xC4\xE0", true},
        {"two\nlines", false},
        {"cr\r", false},
        {"a=b", false},
        {"[Section]", false},
        {"[", false},
        {" [x", false},
        {"\t[tab", false},
        {" padded ", false},
        {"padded ", false},
        {"a\tb", false},
        {"a\x1A"
         "b",
         false},
        {"bell\x07", false},
        {"unit\x1F"
         "separator",
         false},
        {std::string(1019, 'k'), true},
        {std::string(1020, 'k'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answers::readsBackExactly(c.key, false), c.readsBack) << c.key;
    // The second argument says that the file is UTF-8. An ASCII key has the same bytes either way,
    // but one with bytes above 0x7F does not.
    EXPECT_TRUE(answers::readsBackExactly("Save", true));
    EXPECT_FALSE(answers::readsBackExactly("\xC4\xE0", true)) << "written as UTF-8";
}

// Passed to answersToSave as the way to fold keys before comparing them. The cast to unsigned char
// is needed because tolower is undefined for negative values, which a plain char above 0x7F can
// be.
void foldAscii(std::string& text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

TEST(AnswersFile, KeysThatShareALineWithAnotherAreNotSaved) {
    answers::AnswerMap memory = {
        {"Save", 0x206},  {"save", 0x207},   // ticked in one run, one line to the writer
        {"Quiet", 0x106}, {"QUIET", 0x201},  // a file line without 0x200 still holds the line
        {" Spaced ", 6},  {"spaced", 0x201}, // the writer reads the file's key as "Spaced"
        {"Alone", 0x203}, {"Asked", 6},      {"Broken", 0x200}, {"Kept", 0x306}, {" padded", 0x201},
    };
    // "Save" and "save" fold to one key, so both are left out although each is marked. " Spaced "
    // is not marked itself, yet still blocks "spaced". "Asked" has no mark, "Broken" has no
    // answer, and " padded" would be trimmed on reading. Only "Alone" and "Kept" pass.
    auto saved = answers::answersToSave(memory, false, foldAscii);
    EXPECT_EQ(saved, (std::vector<std::pair<std::string, std::int32_t>>{{"Alone", 0x203},
                                                                        {"Kept", 0x306}}));
}

} // namespace
