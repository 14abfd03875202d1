// Folders and files with Cyrillic names under a Russian system: the programs hand the library
// their names in code page 1251 (this file's text is compiled to it), and the file system must
// hold the same names in Unicode. Each test skips itself on a system with another code page.
#include "std32.h"
#include "support/ansi_names.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RussianNames : public ::testing::Test {
  protected:
    void SetUp() override {
        if (GetACP() != 1251)
            GTEST_SKIP() << "needs the Russian ANSI code page 1251, the system has " << GetACP();
        // Wine cannot write a Cyrillic name where the system lacks the locale ru_RU.UTF-8.
        ASSERT_TRUE(test::makeAnsiFolder(source_)) << "is the locale ru_RU.UTF-8 missing?";
        ASSERT_TRUE(test::makeAnsiFolder(source_ + "\\Подпапка"));
        ASSERT_TRUE(test::writeAnsiFile(source_ + "\\Отчёт.txt", "отчёт"));
        ASSERT_TRUE(test::writeAnsiFile(source_ + "\\Подпапка\\Страница 1.tif", "страница"));
    }

    // The tree's folders and files below the folder, as the file system names them.
    std::vector<char> kindsBelow(const std::string& folder) const {
        std::wstring root = test::wideOf(folder);
        return {test::kindOnDisk(root), test::kindOnDisk(root + L"\\Отчёт.txt"),
                test::kindOnDisk(root + L"\\Подпапка"),
                test::kindOnDisk(root + L"\\Подпапка\\Страница 1.tif")};
    }

    const std::vector<char> kWholeTree = {'d', 'f', 'd', 'f'};
    const std::vector<char> kNothing = {'-', '-', '-', '-'};
    test::ScratchFolder folder_;
    std::string source_ = folder_ / "Исходная папка";
};

TEST_F(RussianNames, TreesAreCopiedMovedAndDeletedUnderTheirNames) {
    ASSERT_EQ(kindsBelow(source_), kWholeTree) << "the names did not reach the disk as Unicode";
    std::string copy = folder_ / "Копия";
    std::string moved = folder_ / "Перенесённая";

    EXPECT_EQ(stdCopyDirectory(source_.c_str(), copy.c_str()), 1);
    EXPECT_EQ(kindsBelow(copy), kWholeTree);
    EXPECT_EQ(stdMoveDirectory(copy.c_str(), moved.c_str()), 1);
    EXPECT_EQ(kindsBelow(copy), kNothing);
    EXPECT_EQ(kindsBelow(moved), kWholeTree);
    EXPECT_EQ(stdCheckFile((moved + "\\Подпапка\\Страница 1.tif").c_str()), 1);
    EXPECT_EQ(stdDeleteDirectory(moved.c_str()), 1);
    EXPECT_EQ(kindsBelow(moved), kNothing);
    EXPECT_EQ(kindsBelow(source_), kWholeTree);
}

TEST_F(RussianNames, FileSearchMatchesAndReportsThem) {
    struct Case {
        const char* pattern;
        std::vector<std::string> paths;
    } cases[] = {
        {"*.*", {source_ + "\\Отчёт.txt", source_ + "\\Подпапка\\Страница 1.tif"}},
        {"Стр*", {source_ + "\\Подпапка\\Страница 1.tif"}},
        {"отчёт.TXT", {source_ + "\\Отчёт.txt"}},
    };
    for (const Case& c : cases) {
        const char* results[4] = {};
        int count = stdFindFile(results, source_.c_str(), c.pattern);
        EXPECT_EQ(std::vector<std::string>(results, results + (count > 0 ? count : 0)), c.paths)
            << c.pattern;
    }
}

} // namespace
