// The file-failure walks inside the DLL, under Wine: the host runs each walk in a suite folder
// whose std32.dll is std32_faults.dll, the library with the file seam, over every open and every
// write of files the scenario makes. Every run must leave what was written before whole and
// report its failure where the library reports one (verbs_files.cpp).
#include "fault/faults_suite.h"
#include "files/tree_contents.h"

#include <string>
#include <vector>

namespace {

class FileFailureInTheDll : public fault::FaultsSuite {
  protected:
    // Runs the walks and expects each of them to have reached at least one step of its kind.
    void expectEveryFailureHandled(const std::vector<std::string>& verb) {
        std::string output = runWithoutFault(verb);
        for (const char* walk : {"runs_open", "runs_write", "runs_short_write"}) {
            std::string runs = test::valueOf(output, walk);
            EXPECT_GT(runs.empty() ? 0 : std::stoi(runs), 1) << walk << "\n" << output;
        }
    }
};

TEST_F(FileFailureInTheDll, AJournalKeepsWhatItHeldAndLosesAtMostTheFailingRecord) {
    test::writeFile(suite_.config() + "\\protocol.ini", "[Options]\r\nPath=all.prt\r\n");
    std::string local = suite_.program() + "\\tmp\\scan.prt";
    std::string shared = suite_.program() + "\\all.prt";
    test::writeFile(local, "#00000\tEvn=002\t\tearlier\r\n");
    test::writeFile(shared, "#00000\tEvn=002\t\tanother program's\r\n");
    expectEveryFailureHandled({"walk_journal_files", local, shared});
}

TEST_F(FileFailureInTheDll, RememberedAnswersStayInTheAnswersFile) {
    test::writeFile(suite_.program() + "\\scan.ini",
                    "[Other]\r\nQuiet=1\r\n[Dialog Rpt]\r\nOverwrite the scanned page?=518\r\n"
                    "Delete the batch?=519\r\nOnly this run?=262\r\n");
    expectEveryFailureHandled({"walk_answers_file", suite_.program() + "\\scan.ini"});
}

class TreeCopyFileFailure : public FileFailureInTheDll {
  protected:
    void SetUp() override {
        FileFailureInTheDll::SetUp();
        test::makeTree(source_, {{"a.txt", "the new a"},
                                 {"b.txt", "b"},
                                 {"empty", test::kFolderEntry},
                                 {"sub\\c.txt", "c"},
                                 {"sub\\deeper\\d.txt", "d"}});
    }
    std::string source_ = suite_.root() + "\\scans";
    std::string target_ = suite_.root() + "\\copy";
};

TEST_F(TreeCopyFileFailure, IntoAMissingTargetCopiesAllOrLeavesNoTarget) {
    expectEveryFailureHandled({"walk_copy", source_, target_, "missing"});
}

TEST_F(TreeCopyFileFailure, IntoAnExistingTargetCopiesAllOrKeepsTheTarget) {
    expectEveryFailureHandled({"walk_copy", source_, target_, "existing"});
}

// The dump switches are shared by every process of the prefix: the test runs alone ("Serial").
class SerialFileFailureInTheDll : public FileFailureInTheDll {
  protected:
    fault::DumpsOn dumps_{{"isDumpOn", "page", "layout_err"}};
};

TEST_F(SerialFileFailureInTheDll, ALayoutIsWrittenWholeOrItsFailureLineAdded) {
    std::string dumpName = suite_.root() + "\\dump";
    expectEveryFailureHandled({"setdump", dumpName, "walk_layout_files", "page"});
}

TEST_F(SerialFileFailureInTheDll, AFailureLineIsAddedWholeOrNotAtAll) {
    test::writeFile(suite_.root() + "\\dump.layout_err", "an earlier line\r\n");
    expectEveryFailureHandled({"setdump", suite_.root() + "\\dump", "walk_layout_error", "page"});
}

} // namespace
