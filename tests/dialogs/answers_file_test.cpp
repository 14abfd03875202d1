#include "dialogs/answers_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace answers = std32::answers;

answers::AnswerMap read(const std::string& text) {
    answers::AnswerMap map;
    answers::readAnswers(text, map);
    return map;
}

TEST(AnswersFile, ReadsOnlyTheDialogRptSection) {
    answers::AnswerMap map = read("Before=518\n"
                                  "[Other]\n"
                                  "Other=519\n"
                                  " [Dialog Rpt]\n"
                                  "[dialog rpt]\n"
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
    struct Case {
        const char* line;
        const char* key;
        std::int32_t value;
    } cases[] = {
        {" spaced key =518", " spaced key ", 518},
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
    std::string longKey(1018, 'k');
    // The first 1023 characters end with "=5195"; the rest of the line, which looks like a
    // section header, is dropped instead of ending the section.
    std::string text =
        "[Dialog Rpt]\n" + longKey + "=5195" + "[Other]" + std::string(2000, '9') + "\nnext=518\n";
    EXPECT_EQ(read(text), (answers::AnswerMap{{longKey, 5195}, {"next", 518}}));
}

TEST(AnswersFile, RememberedValuesCarryAMarker) {
    EXPECT_FALSE(answers::isRemembered(6));
    EXPECT_FALSE(answers::isRemembered(0));
    EXPECT_TRUE(answers::isRemembered(0x206));
    EXPECT_TRUE(answers::isRemembered(0x106));
    EXPECT_EQ(answers::answerOf(0x207), 7);
    EXPECT_EQ(answers::answerOf(0x306), 6);
}

TEST(AnswersFile, KeysThatWouldBreakALineAreTold) {
    struct Case {
        const char* key;
        bool fits;
    } cases[] = {
        {"Save changes", true}, {"", true},     {"a]b[", true},       {"two\nlines", false},
        {"cr\r", false},        {"a=b", false}, {"[Section]", false}, {"[", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answers::fitsOnOneLine(c.key), c.fits) << c.key;
}

} // namespace
