// The file-failure walks inside the DLL, under Wine: the host runs each walk in a suite folder
// whose std32.dll is std32_faults.dll, the library with the file seam, over every open and every
// write of files the scenario makes. Every run must leave what was written before whole and
// report its failure where the library reports one (verbs_files.cpp).
#include "fault/faults_suite.h"
#include "files/tree_contents.h"

#include <filesystem>
#include <memory>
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

// Holds a file or folder open without delete sharing, as a program that has it in use: a file
// cannot be moved, a folder not removed.
class HeldOpen {
  public:
    explicit HeldOpen(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    }
    ~HeldOpen() { CloseHandle(handle_); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

  private:
    HANDLE handle_;
};

// A failing move waits once at most, for the first emptied folder that stays, and never for a
// folder that still holds what could not be moved: a file in use deep down costs no wait, two
// emptied folders held by someone one wait between them (at most 19 pauses between 20 tries).
TEST_F(FileFailureInTheDll, AFailingTreeMoveWaitsOnceAtMost) {
    const std::string deep = "1\\2\\3\\4\\5\\6\\7\\8";
    struct Case {
        const char* what;
        std::vector<std::string> held;
        long mostWaits;
    } cases[] = {
        {"a file in use eight levels down", {deep + "\\in use.txt"}, 0},
        {"two emptied folders held", {"x", "y"}, 19},
    };
    for (const Case& c : cases) {
        std::string source = suite_.root() + "\\moved";
        std::string target = suite_.root() + "\\moved to";
        test::makeTree(source, {{deep + "\\in use.txt", "held"},
                                {"x\\a.txt", "a"},
                                {"y\\b.txt", "b"},
                                {"top.txt", "top"}});
        test::ProcessResult run;
        {
            std::vector<std::unique_ptr<HeldOpen>> held;
            for (const std::string& path : c.held)
                held.push_back(std::make_unique<HeldOpen>(source + "\\" + path));
            run = suite_.run({"move_counting_waits", source, target});
        }
        EXPECT_EQ(test::valueOf(run.output, "moved").substr(0, 1), "0") << c.what;
        std::string waits = run.output.substr(run.output.find("waits=") + 6);
        EXPECT_LE(std::stol(waits), c.mostWaits) << c.what << "\n" << run.output;
        std::filesystem::remove_all(source);
        std::filesystem::remove_all(target);
    }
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
