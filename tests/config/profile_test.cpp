/*
 * Checks reading, writing and deleting profile values, partly by direct calls and partly in a
 * separate program started from a suite folder. The separate program is needed because a name is
 * placed by the folder of the running program. Several tests read the file back as bytes, so
 * section headers, key order and line ends count too.
 */
#include "std32.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Profile : public ::testing::Test {
  protected:
    test::ScratchFolder folder_;
    // Built from folder_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::string ini_ = folder_ / "profile_test.ini";
};

TEST_F(Profile, StringResultTellsWhetherTheValueFitted) {
    ASSERT_EQ(stdSetProfileString("0123456789", ini_.c_str(), "S", "K", 0), 1);
    // The value has 10 characters. Size 6 leaves room for 5 and the final null. Size 11 holds the
    // whole value but still gives 0, because a text that fills the buffer up to its final null
    // counts as not fitted; only from size 12 on is the result 1.
    struct Case {
        int size;
        int result;
        const char* value;
    } cases[] = {{6, 0, "01234"}, {11, 0, "0123456789"}, {12, 1, "0123456789"}};
    for (const Case& c : cases) {
        char buffer[16] = {};
        EXPECT_EQ(stdGetProfileString(buffer, c.size, ini_.c_str(), "S", "K", 0, ""), c.result)
            << c.size;
        EXPECT_STREQ(buffer, c.value) << c.size;
    }
    char buffer[16] = {};
    // A missing key is no failure: the default is copied and reported as fitted.
    EXPECT_EQ(stdGetProfileString(buffer, sizeof buffer, ini_.c_str(), "S", "missing", 0, "dflt"),
              1);
    EXPECT_STREQ(buffer, "dflt");
}

TEST_F(Profile, IntegersAreWrittenInDecimal) {
    ASSERT_EQ(stdSetProfileInt(-5, ini_.c_str(), "S", "minus", 0), 1);
    ASSERT_EQ(stdSetProfileInt(0, ini_.c_str(), "S", "zero", 0), 1);
    EXPECT_EQ(test::readFile(ini_), "[S]\r\nminus=-5\r\nzero=0\r\n");
    EXPECT_EQ(stdGetProfileInt(ini_.c_str(), "S", "minus", 0, 7), -5);
    EXPECT_EQ(stdGetProfileInt(ini_.c_str(), "S", "absent", 0, 7), 7);
}

TEST_F(Profile, NullValueDeletesTheKey) {
    ASSERT_EQ(stdSetProfileInt(1, ini_.c_str(), "S", "a", 0), 1);
    ASSERT_EQ(stdSetProfileInt(2, ini_.c_str(), "S", "b", 0), 1);
    ASSERT_EQ(stdSetProfileString(nullptr, ini_.c_str(), "S", "a", 0), 1);
    // The default of -1 differs from the stored 1, so it shows that the key is gone; the next
    // check shows that its neighbour stayed.
    EXPECT_EQ(stdGetProfileInt(ini_.c_str(), "S", "a", 0, -1), -1);
    EXPECT_EQ(stdGetProfileInt(ini_.c_str(), "S", "b", 0, -1), 2);
}

TEST(ProfilePlacement, NamesArePlacedByTheProgramFolder) {
    test::SuiteFolder suite;
    // One run performs all three verbs in order. The last argument of each is the location: 0 puts
    // protocol.ini into the config folder, 2 keeps own.ini beside the program.
    test::ProcessResult run =
        suite.run({"setprofile", "v1", "protocol.ini", "Options", "Path", "0", "setprofile", "v2",
                   "own.ini", "S", "K", "2", "getprofile", "protocol.ini", "Options", "Path", "0"});
    EXPECT_EQ(test::valueOf(run.output, "setprofile", 1), "1");
    EXPECT_EQ(test::valueOf(run.output, "setprofile", 2), "1");
    EXPECT_EQ(test::valueOf(run.output, "profile"), "v1 fitted=1");
    EXPECT_EQ(test::readFile(suite.config() + "\\protocol.ini"), "[Options]\r\nPath=v1\r\n");
    EXPECT_EQ(test::readFile(suite.program() + "\\own.ini"), "[S]\r\nK=v2\r\n");
}

TEST(ProfilePlacement, ABareNameUsedAsGivenIsInTheWindowsFolder) {
    test::SuiteFolder suite;
    // The Windows folder is shared by all processes, so the process id keeps test runs at the same
    // time from using one file.
    std::string name = "std32-profile-" + std::to_string(GetCurrentProcessId()) + ".ini";
    test::ProcessResult run = suite.run({"setprofile", "w", name, "S", "K", "3"});
    EXPECT_EQ(test::valueOf(run.output, "setprofile"), "1");
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    std::string path = std::string(folder) + "\\" + name;
    EXPECT_EQ(test::readFile(path), "[S]\r\nK=w\r\n");
    // The file lies outside the suite folder, so the test has to remove it itself.
    DeleteFileA(path.c_str());
}

TEST(ProfilePlacement, AMissingConfigFolderIsNotCreated) {
    test::SuiteFolder suite;
    ASSERT_TRUE(RemoveDirectoryA(suite.config().c_str()));
    test::ProcessResult run = suite.run({"setprofile", "v", "protocol.ini", "Options", "Path", "0",
                                         "getprofile", "protocol.ini", "Options", "Path", "0"});
    // Windows creates a missing profile file but not a missing folder, so the write reports 0 and
    // the read gives empty text, which fits.
    EXPECT_EQ(test::valueOf(run.output, "setprofile"), "0");
    EXPECT_EQ(test::valueOf(run.output, "profile"), " fitted=1");
    EXPECT_EQ(GetFileAttributesA(suite.config().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ProfilePlacement, APathTooLongGivesTheDefaultAndWritesNothing) {
    std::string name = std::string(300, 'n') + ".ini";
    EXPECT_EQ(stdSetProfileString("v", name.c_str(), "S", "K", 0), 0);
    EXPECT_EQ(stdSetProfileInt(1, name.c_str(), "S", "K", 0), 0);
    EXPECT_EQ(stdGetProfileInt(name.c_str(), "S", "K", 0, 9), 9);
    char buffer[8] = {};
    // Even with a refused path the buffer is filled, here with the default, and the result is that
    // of a text that fitted.
    EXPECT_EQ(stdGetProfileString(buffer, sizeof buffer, name.c_str(), "S", "K", 0, "d"), 1);
    EXPECT_STREQ(buffer, "d");
}

} // namespace
