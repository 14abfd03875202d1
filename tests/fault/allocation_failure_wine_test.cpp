// The allocation walks inside the DLL, under Wine: the host runs each walk in a suite folder
// whose std32.dll is std32_faults.dll, the library with the allocation counter. Every run must
// end with the results the header gives and a library that still works, and no exception may
// leave it (verbs_allocation.cpp).
#include "fault/faults_suite.h"
#include "files/tree_contents.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class AllocationFailureInTheDll : public fault::FaultsSuite {
  protected:
    // Runs the walk, expects every run to have gone without a fault, and returns the number of
    // runs: one more than the allocations reached; 0 when the host ended before it said.
    int runsWithoutFault(const std::vector<std::string>& verb) {
        std::string runs = test::valueOf(runWithoutFault(verb), "runs");
        return runs.find_first_not_of("0123456789") == std::string::npos ? std::atoi(runs.c_str())
                                                                         : 0;
    }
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

TEST_F(AllocationFailureInTheDll, ARememberedAnswerAndANetworkPathNeedNoMemory) {
    test::writeFile(suite_.program() + "\\scan.ini",
                    "[Dialog Rpt]\r\nOverwrite the scanned page?=518\r\n");
    EXPECT_EQ(runsWithoutFault({"walk_answer", "Overwrite the scanned page?"}), 1);
    EXPECT_EQ(runsWithoutFault({"walk_netpath", "data\\page.tif"}), 1);
}

// The user's record of persistent connections is shared by every process of the prefix: the
// test runs alone ("Serial").
class SerialConnectionAllocationFailure : public AllocationFailureInTheDll {
  protected:
    static constexpr const char* kConnection = "Network\\Persistent\\Q";
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kConnection); }
};

// A connection recorded with a variable in it is expanded on the way to the network path.
TEST_F(SerialConnectionAllocationFailure, AnExpandableNetworkConnectionNeedsNoMemory) {
    HKEY connection = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kConnection, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &connection, nullptr),
              ERROR_SUCCESS);
    const char remote[] = "\\\\srv\\%USERNAME%";
    EXPECT_EQ(RegSetValueExA(connection, "RemotePath", 0, REG_EXPAND_SZ,
                             reinterpret_cast<const BYTE*>(remote), sizeof remote),
              ERROR_SUCCESS);
    RegCloseKey(connection);
    EXPECT_EQ(runsWithoutFault({"walk_netpath", "Q:\\page.tif"}), 1);
}

// The dump switches are shared by every process of the prefix: the test runs alone ("Serial").
class SerialAllocationFailureInTheDll : public AllocationFailureInTheDll {
  protected:
    fault::DumpsOn dumps_{{"isDumpOn", "blocks", "layout_err"}};
};

TEST_F(SerialAllocationFailureInTheDll, LayoutDumpsAreWrittenOrReportedWithoutMemory) {
    std::string dumpName = suite_.root() + "\\page";
    EXPECT_GT(runsWithoutFault({"setdump", dumpName, "walk_layout", "blocks"}), 3);
    EXPECT_TRUE(test::fileExists(dumpName + ".blocks"));
}

} // namespace
