// Appending to a journal file when a write fails part way, as on a disk that fills up. The
// append and its os services are compiled into the test program with the file seam, which
// shortens a write.
#include "os/os.h"
#include "os/win32/file_seam.h"
#include "protocol/journal_append.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class JournalAppend : public ::testing::Test {
  protected:
    bool append(const std::string& bytes) {
        return std32::appendToJournal(path_.c_str(), bytes, std32::kLocalJournalPatience);
    }
    test::ScratchFolder folder_;
    std::string path_ = folder_ / "journal.prt";
};

// The failed record is reported and cut back, so the next one starts on a line of its own.
TEST_F(JournalAppend, AWriteThatFailsPartWayLeavesNoFragment) {
    const std::string first = "#00000\tEvn=002\t\tfirst\r\n";
    const std::string failing = "#00001\tEvn=002\t\tfailing\r\n";
    const std::string next = "#00002\tEvn=002\t\tnext\r\n";
    for (std::size_t kept :
         {std::size_t{0}, std::size_t{1}, failing.size() / 2, failing.size() - 1}) {
        DeleteFileA(path_.c_str());
        ASSERT_TRUE(append(first));
        std32::os::seam::armFileFault(std32::os::seam::FileStep::write, 1, kept);
        EXPECT_FALSE(append(failing)) << kept;
        EXPECT_TRUE(append(next)) << kept;
        EXPECT_EQ(test::readFile(path_), first + next) << kept;
    }
}

// The writers' lock: while another holds it the append gives up and leaves the file as it was;
// once the append returns, the lock is free for the next writer.
TEST_F(JournalAppend, WaitsForTheWritersLockAndLeavesItFree) {
    constexpr std::uint64_t kWritersByte = 0x7fffffff00000000;
    const std::string record = "#00000\tEvn=002\t\trecord\r\n";
    std32::os::AppendFile* other = std32::os::openForAppend(path_.c_str());
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(std32::os::tryLockBytes(other, kWritersByte, 1));
    EXPECT_FALSE(append(record));
    EXPECT_EQ(test::readFile(path_), "");
    std32::os::closeAppendFile(other);

    ASSERT_TRUE(append(record));
    other = std32::os::openForAppend(path_.c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(std32::os::tryLockBytes(other, kWritersByte, 1));
    std32::os::closeAppendFile(other);
    EXPECT_EQ(test::readFile(path_), record);
}

} // namespace
