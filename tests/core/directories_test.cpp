/*
 * Checks the library's home, starting and current directories, the computer name, and repeated
 * loading and unloading. Most tests run a host program in a suite folder, because the home follows
 * the program's location and because moving the current directory here would affect the whole test
 * process. The host carries out its verbs in order within one process, so a later verb sees what
 * an earlier one changed. "current" prints the path followed by its length.
 */
#include "files/own_drive.h"
#include "std32.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Windows paths ignore case, so both sides of a comparison go through this. The parameter is a
// copy, which CharLowerA changes in place.
std::string lower(std::string text) {
    CharLowerA(text.data());
    return text;
}

TEST(Directories, HomeIsTheProgramFolderWithoutTrailingBackslash) {
    const char* first = stdGetHomeDirectory();
    // Compares pointers, not texts: repeated calls must give the same buffer.
    EXPECT_EQ(stdGetHomeDirectory(), first);
    EXPECT_EQ(lower(first), lower(test::binaryFolder()));

    test::SuiteFolder suite;
    test::ProcessResult run = suite.run({"home"});
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(lower(test::valueOf(run.output, "home")), lower(suite.program()));
}

// The host starts in the suite's root, moves to tmp and then goes home. The starting directory is
// asked for after each move and must still be the root.
TEST(Directories, StartingDirectoryStaysWhileTheCurrentOneMoves) {
    test::SuiteFolder suite;
    std::string tmp = suite.program() + "\\tmp";
    test::ProcessResult run =
        suite.run({"cd", tmp, "starting", "current", "gohome", "current", "starting"});
    EXPECT_EQ(test::valueOf(run.output, "cd"), "1");
    EXPECT_EQ(lower(test::valueOf(run.output, "starting")), lower(suite.root()));
    EXPECT_EQ(lower(test::valueOf(run.output, "current")),
              lower(tmp + " length=" + std::to_string(tmp.size())));
    EXPECT_EQ(test::valueOf(run.output, "gohome"), "1");
    EXPECT_EQ(lower(test::valueOf(run.output, "current", 2)),
              lower(suite.program() + " length=" + std::to_string(suite.program().size())));
    EXPECT_EQ(lower(test::valueOf(run.output, "starting", 2)), lower(suite.root()));
}

// The host starts in the suite's root, so finding the program's folder here shows that StdLoad
// itself moved there.
TEST(Directories, CurrentDirectoryIsHomeAfterStdLoad) {
    test::SuiteFolder suite;
    test::ProcessResult run = suite.run({"load", "current", "unload"});
    EXPECT_EQ(test::valueOf(run.output, "StdLoad"), "1");
    EXPECT_EQ(lower(test::valueOf(run.output, "current")),
              lower(suite.program() + " length=" + std::to_string(suite.program().size())));
}

TEST(Directories, AFailedChangeReturnsZeroAndNamesThePath) {
    test::SuiteFolder suite;
    std::string log = suite.root() + "\\console.log";
    std::string missing = suite.root() + "\\no such folder";
    // The log must be set before the failing "cd", whose only account of the path is a console
    // message.
    test::ProcessResult run = suite.run({"consolefile", log, "cd", missing, "current"});
    EXPECT_EQ(test::valueOf(run.output, "cd"), "0");
    EXPECT_EQ(lower(test::valueOf(run.output, "current")),
              lower(suite.root() + " length=" + std::to_string(suite.root().size())));
    EXPECT_EQ(test::readFile(log), "\r\nstdSetCurrentDirectory('" + missing + "') failed\r\n");
}

// Follows GetCurrentDirectoryA: a buffer that is too small gives the size needed with the
// terminator, while success gives the length without it, hence the difference of one.
TEST(Directories, CurrentDirectoryReportsTheSizeNeeded) {
    char small[2] = {'x', 'x'};
    int needed = stdGetCurrentDirectory(sizeof small, small);
    char buffer[MAX_PATH] = {};
    int length = stdGetCurrentDirectory(sizeof buffer, buffer);
    EXPECT_EQ(needed, length + 1);
    EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
    // A negative size must count as too small. Taken as unsigned it would be huge, and the path
    // would be written past these two bytes.
    EXPECT_EQ(stdGetCurrentDirectory(-1, small), needed);
}

TEST(Directories, ComputerNameIsTheSystemsName) {
    char expected[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof expected;
    ASSERT_TRUE(GetComputerNameA(expected, &size));
    EXPECT_STREQ(stdGetComputerName(), expected);
    EXPECT_EQ(stdGetComputerName(), stdGetComputerName());
}

// The second StdLoad must succeed after an unload, so StdUnload may leave nothing behind that
// blocks a new start.
TEST(Lifecycle, LoadUnloadAndLoadAgain) {
    test::SuiteFolder suite;
    test::ProcessResult run = suite.run({"load", "unload", "load", "home", "unload"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(test::valueOf(run.output, "StdLoad", 1), "1");
    EXPECT_EQ(test::valueOf(run.output, "StdLoad", 2), "1");
}

// A program at a drive's root has the home "R:", which names the drive's current directory (here
// R:\work); going home goes to the root itself. The drive is the test's own, so the test runs alone
// ("Serial").
TEST(SerialDirectories, GoingHomeFromADrivesRootGoesToTheRoot) {
    test::ScratchFolder root;
    // The home is the folder of the running program, so the host is copied to the root together
    // with the DLL it loads.
    ASSERT_TRUE(CopyFileA((test::binaryFolder() + "\\std32_host.exe").c_str(),
                          (root / "scan.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((test::binaryFolder() + "\\std32.dll").c_str(),
                          (root / "std32.dll").c_str(), FALSE));
    // Declared after root, so the drive is given up before the folder behind it is removed.
    test::OwnDrive drive(root.path());
    if (!drive.made())
        GTEST_SKIP() << "no drive of its own here";
    // Started in a folder of the same drive, which is then the drive's current directory.
    ASSERT_TRUE(CreateDirectoryA((root / "work").c_str(), nullptr));
    test::ProcessResult run = test::runProcess(
        test::OwnDrive::path("scan.exe") + " home gohome current", test::OwnDrive::path("work"));
    // A plain change to "R:" would stay in R:\work, as that form means the drive's current
    // directory. The expected "R:\" of length 3 shows that the backslash was added.
    EXPECT_EQ(test::valueOf(run.output, "home"), "R:") << run.output;
    EXPECT_EQ(test::valueOf(run.output, "gohome"), "1") << run.output;
    EXPECT_EQ(test::valueOf(run.output, "current"), "R:\\ length=3") << run.output;
}

} // namespace
