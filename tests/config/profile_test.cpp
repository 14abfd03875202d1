/*
 * Checks the profile calls of std32.h by their results and by the raw bytes they leave in the ini
 * file. The Profile fixture calls them in this process on a file in a scratch folder. Where the
 * program's own folder or a second process matters, a test starts host programs from a suite
 * folder instead, passes them verbs on the command line and picks the printed results out by name
 * with test::valueOf, a number choosing among repeated ones.
 */
#include "std32.h"
#include "support/at_once.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

class Profile : public ::testing::Test {
  protected:
    // Must be declared before ini_, whose initialiser uses it.
    test::ScratchFolder folder_;
    std::string ini_ = folder_ / "profile_test.ini";
};

// The platform returns size - 1 for a value it cut, which is also the length of a value that just
// fits. With ten characters, size 11 therefore gives 0 although the text is whole; size 12 is the
// first that can be told apart from a cut.
TEST_F(Profile, StringResultTellsWhetherTheValueFitted) {
    ASSERT_EQ(stdSetProfileString("0123456789", ini_.c_str(), "S", "K", 0), 1);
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
    // A default handed back for a missing key counts as a value that fitted.
    char buffer[16] = {};
    EXPECT_EQ(stdGetProfileString(buffer, sizeof buffer, ini_.c_str(), "S", "missing", 0, "dflt"),
              1);
    EXPECT_STREQ(buffer, "dflt");
}

TEST_F(Profile, IntegersAreWrittenInDecimal) {
    ASSERT_EQ(stdSetProfileInt(-5, ini_.c_str(), "S", "minus", 0), 1);
    ASSERT_EQ(stdSetProfileInt(0, ini_.c_str(), "S", "zero", 0), 1);
    // The exact bytes matter: one section header for both keys, CRLF line ends and no spaces
    // around "=".
    EXPECT_EQ(test::readFile(ini_), "[S]\r\nminus=-5\r\nzero=0\r\n");
    EXPECT_EQ(stdGetProfileInt(ini_.c_str(), "S", "minus", 0, 7), -5);
    EXPECT_EQ(stdGetProfileInt(ini_.c_str(), "S", "absent", 0, 7), 7);
}

TEST_F(Profile, NullValueDeletesTheKey) {
    ASSERT_EQ(stdSetProfileInt(1, ini_.c_str(), "S", "a", 0), 1);
    ASSERT_EQ(stdSetProfileInt(2, ini_.c_str(), "S", "b", 0), 1);
    ASSERT_EQ(stdSetProfileString(nullptr, ini_.c_str(), "S", "a", 0), 1);
    // The default -1 differs from both stored numbers, so it can only mean that the key is gone;
    // "b" shows that its neighbour survived.
    EXPECT_EQ(stdGetProfileInt(ini_.c_str(), "S", "a", 0, -1), -1);
    EXPECT_EQ(stdGetProfileInt(ini_.c_str(), "S", "b", 0, -1), 2);
}

// What one line of the file cannot hold would plant sections and keys that every program of
// the suite reads: it is refused, and the file stays as it was.
TEST_F(Profile, WhatALineCannotHoldIsRefusedAndNothingWritten) {
    const std::string file = "[S]\r\nK=v\r\n";
    struct Case {
        const char* value;
        const char* section;
        const char* key;
    } cases[] = {
        {"line1\r\n[Injected]\r\nevil=1", "S", "K"},
        {"cr\ronly", "S", "K"},
        {"lf\nonly", "S", "K"},
        {"v1", "S", "a=b"},
        {"v", "S", "two\nlines"},
        {"v", "S", "car\rriage"},
        {"v", "S", "[Injected]"},
        {"v", "S", "  [x"},
        {"v", "S", ";comment"},
        {"v", "Dialog Rpt]\r\n[x", "K"},
        {"v", "T]x", "K"},
        {"v", "two\nlines", "K"},
        {nullptr, "S", "a=b"},
        {nullptr, "S\r", nullptr},
    };
    for (const Case& c : cases) {
        // Written afresh for each case, so that one wrongly accepted write cannot spoil the
        // comparison for the next.
        test::writeFile(ini_, file);
        EXPECT_EQ(stdSetProfileString(c.value, ini_.c_str(), c.section, c.key, 0), 0)
            << c.section << " / " << (c.key ? c.key : "(null)");
        EXPECT_EQ(test::readFile(ini_), file) << c.section << " / " << (c.key ? c.key : "(null)");
    }
    // The integer writer goes the same way.
    EXPECT_EQ(stdSetProfileInt(1, ini_.c_str(), "S", "a=b", 0), 0);
    // What a line can hold is written: "=" and "[" inside a value, "[" and ";" inside a key.
    EXPECT_EQ(stdSetProfileString("a=[b]", ini_.c_str(), "S", "k[;", 0), 1);
    char value[16] = {};
    EXPECT_EQ(stdGetProfileString(value, sizeof value, ini_.c_str(), "S", "k[;", 0, ""), 1);
    EXPECT_STREQ(value, "a=[b]");
}

// A list ends with two terminators; the platform gives size - 2 for a list that was cut, so a
// list fits only with room beyond that: otherwise 0, as for a value that was cut.
TEST_F(Profile, ListsOfKeysAndSectionsTellWhetherTheyFitted) {
    // The keys of S1 take 6 + 5 = 11 characters with their terminators. At size 13 the platform's
    // answer, 11, equals size - 2 and looks like a cut, so 14 is the first size that gives 1. The
    // empty S2 needs 3 in the same way, and the two section names, 6 characters, need 9.
    test::writeFile(ini_, "[S1]\r\nalpha=1\r\nbeta=2\r\n[S2]\r\n");
    struct Case {
        const char* section;
        int size;
        int result;
    } cases[] = {
        {"S1", 2, 0},  {"S1", 3, 0},    {"S1", 8, 0},    {"S1", 12, 0},
        {"S1", 13, 0}, {"S1", 14, 1},   {"S1", 20, 1},   {"S2", 2, 0},
        {"S2", 3, 1},  {nullptr, 6, 0}, {nullptr, 8, 0}, {nullptr, 9, 1},
    };
    for (const Case& c : cases) {
        char buffer[32] = {};
        EXPECT_EQ(stdGetProfileString(buffer, c.size, ini_.c_str(), c.section, nullptr, 0, ""),
                  c.result)
            << (c.section ? c.section : "(sections)") << " in " << c.size;
    }
}

// Two programs writing one profile at once: each write reads the file, changes it and writes it
// back, so without serialising them one loses the other's keys.
TEST(ProfileWriters, TwoProcessesWritingOneFileAtOnceLoseNoKey) {
    test::SuiteFolder suite;
    std::string ini = suite.root() + "\\shared.ini";
    constexpr int kKeys = 150;
    // Both hosts write the same section under different prefixes, so a missing key is a lost
    // update and not one writer replacing the other's value.
    std::vector<test::ProcessResult> results =
        test::runAtOnce(suite, {{{}, {"setprofilekeys", ini, "S", "a", std::to_string(kKeys)}},
                                {{}, {"setprofilekeys", ini, "S", "b", std::to_string(kKeys)}}});
    // Checked first because a write that was refused would also leave a key out, without any
    // update being lost.
    for (const test::ProcessResult& result : results)
        EXPECT_EQ(test::valueOf(result.output, "failed writes"), "0") << result.output;
    std::string written = test::readFile(ini);
    int lost = 0;
    for (const char* prefix : {"a", "b"}) {
        // The search is for a whole line, from the newline before it to the CRLF after it, so "a1"
        // is not found inside "a10".
        for (int i = 0; i < kKeys; ++i)
            lost +=
                written.find("\n" + (prefix + std::to_string(i)) + "=v\r\n") == std::string::npos;
    }
    EXPECT_EQ(lost, 0) << written;
}

// A writer that finds the file's lock held by another for the whole wait (about 10 s) writes
// nothing and says so. The lock is one per file, whatever the spelling of its path.
TEST_F(Profile, AWriteThatCannotHaveTheFilesLockWritesNothing) {
    test::writeFile(ini_, "[S]\r\nK=v\r\n");
    // Builds the lock's name as the writer must: the path in lower case with forward slashes,
    // since a backslash in a kernel object's name is kept for the namespace prefix. If the two
    // names differed, the write below would not wait and would succeed.
    std::string name = ini_;
    CharLowerBuffA(name.data(), static_cast<DWORD>(name.size()));
    std::replace(name.begin(), name.end(), '\\', '/');
    HANDLE held = CreateMutexA(nullptr, TRUE, ("Global\\std32 profile " + name).c_str());
    ASSERT_TRUE(held);
    // The writer gets the path in upper case, the opposite of the lock's name, to show that the
    // spelling makes no difference.
    std::string spelling = ini_;
    CharUpperBuffA(spelling.data(), static_cast<DWORD>(spelling.size()));
    int result = -1;
    // The write needs a thread of its own: a mutex belongs to the thread that took it, and that
    // thread may take it again without waiting, so a call from here would go straight through.
    // Joining before ReleaseMutex keeps the lock held for the whole wait.
    std::thread writer([&] { result = stdSetProfileString("w", spelling.c_str(), "S", "K", 0); });
    writer.join();
    ReleaseMutex(held);
    CloseHandle(held);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(test::readFile(ini_), "[S]\r\nK=v\r\n");
    EXPECT_EQ(stdSetProfileString("w", spelling.c_str(), "S", "K", 0), 1) << "once it is free";
}

// The last argument of each verb chooses the place: "0" puts protocol.ini in the config folder and
// "2" puts own.ini in the program's folder. The printed " fitted=1" is the read's result after its
// value.
TEST(ProfilePlacement, NamesArePlacedByTheProgramFolder) {
    test::SuiteFolder suite;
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
    // The Windows folder is shared with other programs, so the process id keeps the name apart
    // from those of other runs, and the file is deleted at the end.
    std::string name = "std32-profile-" + std::to_string(GetCurrentProcessId()) + ".ini";
    test::ProcessResult run = suite.run({"setprofile", "w", name, "S", "K", "3"});
    EXPECT_EQ(test::valueOf(run.output, "setprofile"), "1");
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    std::string path = std::string(folder) + "\\" + name;
    EXPECT_EQ(test::readFile(path), "[S]\r\nK=w\r\n");
    DeleteFileA(path.c_str());
}

TEST(ProfilePlacement, AMissingConfigFolderIsNotCreated) {
    test::SuiteFolder suite;
    // RemoveDirectoryA removes only an empty folder, so this also asserts that the suite starts
    // with nothing in its config folder.
    ASSERT_TRUE(RemoveDirectoryA(suite.config().c_str()));
    test::ProcessResult run = suite.run({"setprofile", "v", "protocol.ini", "Options", "Path", "0",
                                         "getprofile", "protocol.ini", "Options", "Path", "0"});
    EXPECT_EQ(test::valueOf(run.output, "setprofile"), "0");
    // Nothing stands before " fitted=1": the read falls back to an empty text, which fits.
    EXPECT_EQ(test::valueOf(run.output, "profile"), " fitted=1");
    EXPECT_EQ(GetFileAttributesA(suite.config().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ProfilePlacement, APathTooLongGivesTheDefaultAndWritesNothing) {
    // 304 characters, more than the 260 of MAX_PATH.
    std::string name = std::string(300, 'n') + ".ini";
    EXPECT_EQ(stdSetProfileString("v", name.c_str(), "S", "K", 0), 0);
    EXPECT_EQ(stdSetProfileInt(1, name.c_str(), "S", "K", 0), 0);
    EXPECT_EQ(stdGetProfileInt(name.c_str(), "S", "K", 0, 9), 9);
    char buffer[8] = {};
    EXPECT_EQ(stdGetProfileString(buffer, sizeof buffer, name.c_str(), "S", "K", 0, "d"), 1);
    EXPECT_STREQ(buffer, "d");
}

} // namespace
