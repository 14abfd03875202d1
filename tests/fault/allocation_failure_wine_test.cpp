// The allocation walks inside the DLL, under Wine: the host runs each walk in a suite folder
// whose std32.dll is std32_faults.dll, the library with the allocation counter. Every run must
// end with the results the header gives and a library that still works, and no exception may
// leave it (verbs_allocation.cpp).
#include "files/tree_contents.h"
#include "std32.h"
#include "support/suite_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AllocationFailureInTheDll : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CopyFileA((test::binaryFolder() + "\\std32_faults.dll").c_str(),
                              (suite_.program() + "\\std32.dll").c_str(), FALSE));
    }

    // Runs the walk, expects every run to have gone without a fault, and returns the number of
    // runs: one more than the allocations reached.
    int runsWithoutFault(const std::vector<std::string>& verb) {
        test::ProcessResult run = suite_.run(verb);
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(run.output.find("fault="), std::string::npos) << run.output;
        std::string runs = test::valueOf(run.output, "runs");
        return runs.empty() ? 0 : std::stoi(runs);
    }

    test::SuiteFolder suite_;
};

TEST_F(AllocationFailureInTheDll, LoadAndUnloadReportOrRecoverFromEveryFailure) {
    test::writeFile(suite_.program() + "\\scan.ini",
                    "[Dialog Rpt]\r\nOverwrite the scanned page?=518\r\nDelete the batch?=519\r\n");
    EXPECT_GT(runsWithoutFault({"walk_load"}), 3);
}

TEST_F(AllocationFailureInTheDll, FileSearchFindsAllOrReportsNoMemory) {
    std::string root = suite_.root() + "\\scans";
    test::makeTree(root, {{"a.txt", ""}, {"b.txt", ""}, {"sub\\c.txt", ""}, {"sub\\d.tif", ""}});
    EXPECT_GT(runsWithoutFault({"walk_find", root, "3"}), 3);
}

TEST_F(AllocationFailureInTheDll, AnEventDescriptionIsRegisteredOnceThereIsMemory) {
    EXPECT_GT(runsWithoutFault({"walk_register"}), 3);
}

TEST_F(AllocationFailureInTheDll, CheckingAJournalForReadingNeedsNoMemory) {
    test::writeFile(suite_.program() + "\\tmp\\old.prt", "#00000\tEvn=002\t\tx\r\n");
    EXPECT_EQ(runsWithoutFault({"walk_parse", "tmp\\old.prt"}), 1);
}

// The dump switches live in std32.ini in the Windows directory, which every process of the
// prefix shares: the test runs alone ("Serial").
class SerialAllocationFailureInTheDll : public AllocationFailureInTheDll {
  protected:
    void SetUp() override {
        AllocationFailureInTheDll::SetUp();
        DeleteFileA(windowsIni().c_str());
        for (const char* dumpSwitch : {"isDumpOn", "blocks", "layout_err"})
            ASSERT_TRUE(stdSetProfileInt(3, "std32.ini", "Dump", dumpSwitch, 3));
    }
    void TearDown() override { DeleteFileA(windowsIni().c_str()); }

    static std::string windowsIni() {
        char folder[MAX_PATH] = {};
        GetWindowsDirectoryA(folder, MAX_PATH);
        return std::string(folder) + "\\std32.ini";
    }
};

TEST_F(SerialAllocationFailureInTheDll, LayoutDumpsAreWrittenOrReportedWithoutMemory) {
    std::string dumpName = suite_.root() + "\\page";
    EXPECT_GT(runsWithoutFault({"setdump", dumpName, "walk_layout", "blocks"}), 3);
    EXPECT_TRUE(test::fileExists(dumpName + ".blocks"));
}

} // namespace
