/*
 * Pins down, on strings alone, how the local, shared and lock file paths are built.
 */
#include "protocol/journal_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JournalPaths, LocalJournalIsInTheTmpFolderNamedAfterTheProgram) {
    EXPECT_EQ(std32::localJournalPath("C:\\Apps\\Suite", "C:\\Apps\\Suite\\scan.exe"),
              "C:\\Apps\\Suite\\tmp\\scan.prt");
    // A root folder already ends in a backslash, and no second one is added.
    EXPECT_EQ(std32::localJournalPath("C:\\", "C:\\scan.exe"), "C:\\tmp\\scan.prt");
    EXPECT_EQ(std32::localJournalPath("C:\\Apps", ""), "");
    // 250 characters plus 13 for the folder and file name make 263, too long for MAX_PATH, and the
    // result is empty.
    EXPECT_EQ(std32::localJournalPath(std::string(250, 'a'), "C:\\a\\scan.exe"), "");
}

TEST(JournalPaths, SharedJournalSettingIsPlacedByTheHomeDirectoryWhenBare) {
    struct Case {
        const char* setting;
        const char* path;
    } const cases[] = {
        {"", ""},
        {"all.prt", "C:\\Apps\\Suite\\all.prt"},
        {"all", "C:\\Apps\\Suite\\all"},
        {"\\\\srv\\j\\all.prt", "\\\\srv\\j\\all.prt"},
        {"D:\\j\\all.prt", "D:\\j\\all.prt"},
        {"D:all.prt", "D:all.prt"},
        {"j\\all.prt", "j\\all.prt"},
    };
    // A drive or folder part, even a relative one, keeps the setting as written.
    for (const Case& c : cases)
        EXPECT_EQ(std32::sharedJournalPath(c.setting, "C:\\Apps\\Suite"), c.path) << c.setting;
}

TEST(JournalPaths, LockFileReplacesTheExtension) {
    EXPECT_EQ(std32::lockFilePath("\\\\srv\\journal\\all.prt"), "\\\\srv\\journal\\all.id");
    EXPECT_EQ(std32::lockFilePath("C:\\j\\all"), "C:\\j\\all.id");
}

} // namespace
