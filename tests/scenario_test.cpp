// One working session of a suite program, run by each Windows build: it writes journal records,
// a layout dump, remembered dialog answers, profiles and console lines. The files it leaves are
// kept in <build>\scenario, where scripts/test.sh compares those of the 32-bit and the 64-bit
// build byte for byte (tests/support/same_files.sh): both DLLs must write the same files.
#include "std32.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDontShow = 1002;
constexpr int kYes = 4;

// Sets the dump switches in std32.ini of the Windows directory, which every process of the
// prefix shares: the test runs alone ("Serial").
class SerialScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed run must not leave the files of an earlier one for the comparison.
        fs::remove_all(keptFolder());
        DeleteFileA(test::windowsIni().c_str());
        for (const char* key : {"isDumpOn", "blocks"})
            ASSERT_TRUE(stdSetProfileInt(1, "std32.ini", "Dump", key, 3));
    }
    void TearDown() override { DeleteFileA(test::windowsIni().c_str()); }

    static fs::path keptFolder() {
        return fs::path(test::binaryFolder()).parent_path() / "scenario";
    }

    // Copies what the session left, without the programs, into the build's scenario folder.
    void keepFiles() const {
        fs::path kept = keptFolder();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(suite_.root())) {
            std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || extension == ".exe" || extension == ".dll")
                continue;
            fs::path target = kept / fs::relative(entry.path(), suite_.root());
            fs::create_directories(target.parent_path());
            fs::copy_file(entry.path(), target);
        }
    }

    test::SuiteFolder suite_;
};

TEST_F(SerialScenario, LeavesTheFilesThatBothBuildsMustWriteAlike) {
    test::writeFile(suite_.config() + "\\protocol.ini",
                    "[Options]\r\nPath=all.prt\r\nEvnTablePath=..\\CONFIG\\events.txt\r\n");
    test::writeFile(suite_.config() + "\\events.txt", "15\tPage %s of %s checked\r\n");
    std::string caption = test::uniqueName("Scenario save");
    test::WindowAnswerer tickedYes(caption, kYes, [](HWND dialog) {
        SendMessageA(GetDlgItem(dialog, kDontShow), BM_CLICK, 0, 0);
    });

    const std::vector<std::vector<std::string>> session = {
        {"load"},
        {"consolefile", "tmp\\console.log"},
        {"console", "scan of 12 pages"},
        {"setprofile", "300", "settings.ini", "Scanner", "Resolution", "0"},
        {"setprofile", "Gray", "local.ini", "Scanner", "Mode", "2"},
        {"start", "oper1", "scan.exe"},
        {"sysprt2", "15", "4", "doc-4711"},
        {"event", "page", "page scanned: %s", "4", "0"},
        {"prt", "page", "doc-4711"},
        {"sysprtlist", "2", "timer tick"},
        {"end", "oper1", "scan.exe"},
        {"setdump", suite_.root() + "\\page"},
        {"layoutrect", "blocks", "10", "20", "300", "400", "3", "0", "5"},
        {"layoutrect", "blocks", "-1", "-2", "3", "4", "3", "2", "77"},
        {"layoutflush", "blocks"},
        {"rptbox", "Save the page?", caption, std::to_string(STD_MB_YESNO), "Save page"},
        {"unload"},
    };
    std::vector<std::string> verbs;
    for (const std::vector<std::string>& step : session)
        verbs.insert(verbs.end(), step.begin(), step.end());

    test::ProcessResult result = suite_.run(verbs);
    ASSERT_EQ(result.exitCode, 0u) << result.output;
    EXPECT_TRUE(tickedYes.answered());
    EXPECT_EQ(test::valueOf(result.output, "flush"), "0") << result.output;
    EXPECT_EQ(test::valueOf(result.output, "rpt"), "6");
    for (const char* file :
         {"\\PROGRAM\\all.prt", "\\PROGRAM\\tmp\\scan.prt", "\\page.blocks", "\\PROGRAM\\scan.ini",
          "\\CONFIG\\settings.ini", "\\PROGRAM\\local.ini", "\\PROGRAM\\tmp\\console.log"})
        EXPECT_TRUE(test::fileExists(suite_.root() + file)) << file;
    keepFiles();
}

} // namespace
