#include "std32.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the file's last-write time to a day plus some seconds, so that the order of two files
// does not hang on the clock's resolution.
void setLastWriteTime(const std::string& path, int seconds) {
    // The right to write attributes is all that SetFileTime needs.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    ULARGE_INTEGER time;
    // File times count in units of 100 nanoseconds, so a second is 10,000,000 of them: seconds = 1
    // gives 132000000010000000.
    time.QuadPart = 132000000000000000ull + seconds * 10000000ull;
    FILETIME written{time.LowPart, time.HighPart};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    // Opened without sharing, so the file would stay locked for the library calls if the handle
    // were kept.
    CloseHandle(file);
}

void makeReadOnly(const std::string& path) {
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)) << path;
}

// True when nobody else holds the file open: it can be opened without sharing.
bool isClosedEverywhere(const std::string& path) {
    // Also fails for a missing file and, since it asks to write, for a read-only one; use it on
    // ordinary files that exist.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

class FileOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeFile(older_, "older");
        test::writeFile(newer_, "newer");
        // The times are set after both files are written, because writing would move them to the
        // present.
        setLastWriteTime(older_, 0);
        setLastWriteTime(newer_, 1);
    }

    // Declared first because the paths below are built from it.
    test::ScratchFolder folder_;
    std::string older_ = folder_ / "older.txt";
    std::string newer_ = folder_ / "newer.txt";
    std::string missing_ = folder_ / "missing.txt";
};

TEST_F(FileOperations, CheckFileFindsFilesButNotDirectories) {
    std::string readOnly = folder_ / "readonly.txt";
    test::writeFile(readOnly, "r");
    makeReadOnly(readOnly);
    // A read-only file counts as found; a folder does not, nor does a path whose folder is
    // missing.
    struct Case {
        std::string path;
        int result;
    } cases[] = {
        {older_, 1},
        {readOnly, 1},
        {missing_, 0},
        {folder_.path(), 0},
        {folder_ / "missing\\older.txt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stdCheckFile(c.path.c_str()), c.result) << c.path;
}

// A device answers for its reserved name in any folder, with any extension, and through the
// device namespace; none of them is a file. A file reached through the device namespace is.
TEST_F(FileOperations, CheckFileTakesNoDeviceForAFile) {
    for (const std::string& device :
         {std::string("NUL"), std::string("nul"), std::string("CON"), folder_ / "COM1",
          folder_ / "nul.txt", std::string("\\\\.\\NUL"), std::string("\\\\.\\C:")})
        EXPECT_EQ(stdCheckFile(device.c_str()), 0) << device;
    std::string throughDevices = "\\\\.\\" + older_;
    EXPECT_EQ(stdCheckFile(throughDevices.c_str()), 1) << throughDevices;
}

TEST_F(FileOperations, CmpFileTimeOrdersByLastWriteTime) {
    std::string sameTime = folder_ / "same.txt";
    test::writeFile(sameTime, "same");
    setLastWriteTime(sameTime, 0);
    // The sign follows the first file: -1 when it is the older, 1 when it is the newer.
    EXPECT_EQ(stdCmpFileTime(older_.c_str(), newer_.c_str()), -1);
    EXPECT_EQ(stdCmpFileTime(newer_.c_str(), older_.c_str()), 1);
    EXPECT_EQ(stdCmpFileTime(older_.c_str(), sameTime.c_str()), 0);
    EXPECT_EQ(stdCmpFileTime(older_.c_str(), older_.c_str()), 0);
    EXPECT_TRUE(isClosedEverywhere(older_));
    EXPECT_TRUE(isClosedEverywhere(newer_));
}

TEST_F(FileOperations, CmpFileTimeOfAFileThatCannotBeOpenedIsMinusTwoWithBothClosed) {
    // When both files are missing, the first one's error is reported: the same two paths give
    // "file not found" in one order and "path not found" in the other. A folder fails with "access
    // denied", as a plain open of it does.
    struct Case {
        std::string first;
        std::string second;
        DWORD error;
    } cases[] = {
        {older_, missing_, ERROR_FILE_NOT_FOUND},
        {missing_, older_, ERROR_FILE_NOT_FOUND},
        {missing_, folder_ / "missing\\x.txt", ERROR_FILE_NOT_FOUND},
        {folder_ / "missing\\x.txt", missing_, ERROR_PATH_NOT_FOUND},
        {folder_.path(), older_, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        // A code left from the case before could otherwise pass for this one's.
        SetLastError(0);
        EXPECT_EQ(stdCmpFileTime(c.first.c_str(), c.second.c_str()), -2) << c.first << c.second;
        EXPECT_EQ(GetLastError(), c.error) << c.first << " " << c.second;
        // Comes after the error check, since opening the file here may change the last error. The
        // older file stands first in one case and second in two, so a handle leaked on either side
        // would show.
        EXPECT_TRUE(isClosedEverywhere(older_)) << c.first << " " << c.second;
    }
}

TEST_F(FileOperations, CmpFileTimeOfAFileOpenForWritingElsewhereIsMinusTwo) {
    // The writer allows others to read, yet the comparison must still fail while it is open.
    HANDLE writer = CreateFileA(newer_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(stdCmpFileTime(older_.c_str(), newer_.c_str()), -2);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(writer);
    EXPECT_TRUE(isClosedEverywhere(older_));
    // The same call succeeds once the writer is gone, so the failure left nothing behind.
    EXPECT_EQ(stdCmpFileTime(older_.c_str(), newer_.c_str()), -1);
}

TEST_F(FileOperations, MoveRenamesAFile) {
    std::string target = folder_ / "moved.txt";
    // Success is tested as nonzero, not as 1, in the manner of the platform's own file calls.
    EXPECT_NE(stdMoveFile(older_.c_str(), target.c_str()), 0);
    EXPECT_FALSE(test::fileExists(older_));
    EXPECT_EQ(test::readFile(target), "older");
}

TEST_F(FileOperations, MoveOntoAnExistingTargetFailsAndChangesNothing) {
    SetLastError(0);
    EXPECT_EQ(stdMoveFile(older_.c_str(), newer_.c_str()), 0);
    // A move does not replace its target, while stdCopyFile does.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(test::readFile(older_), "older");
    EXPECT_EQ(test::readFile(newer_), "newer");
}

TEST_F(FileOperations, CopyReplacesAnExistingTarget) {
    std::string fresh = folder_ / "copy.txt";
    EXPECT_NE(stdCopyFile(older_.c_str(), fresh.c_str()), 0);
    EXPECT_EQ(test::readFile(fresh), "older");
    EXPECT_NE(stdCopyFile(older_.c_str(), newer_.c_str()), 0);
    EXPECT_EQ(test::readFile(newer_), "older");
    EXPECT_EQ(test::readFile(older_), "older");
    // The two differed by one second before the copy, so 0 means the target took over the source's
    // time.
    EXPECT_EQ(stdCmpFileTime(older_.c_str(), newer_.c_str()), 0) << "the time is copied";
}

TEST_F(FileOperations, DeleteRemovesAFileButNotAReadOnlyOne) {
    EXPECT_NE(stdDeleteFile(older_.c_str()), 0);
    EXPECT_FALSE(test::fileExists(older_));

    makeReadOnly(newer_);
    SetLastError(0);
    EXPECT_EQ(stdDeleteFile(newer_.c_str()), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(test::readFile(newer_), "newer");
    // Shows that the delete did not clear the attribute before giving up.
    EXPECT_NE(GetFileAttributesA(newer_.c_str()) & FILE_ATTRIBUTE_READONLY, 0u)
        << "the attributes are left as they were";
}

TEST_F(FileOperations, FailuresLeaveThePlatformsLastError) {
    std::string target = folder_ / "target.txt";
    struct Case {
        const char* operation;
        int result;
        DWORD error;
    } cases[] = {
        {"move", (SetLastError(0), stdMoveFile(missing_.c_str(), target.c_str())), GetLastError()},
        {"copy", (SetLastError(0), stdCopyFile(missing_.c_str(), target.c_str())), GetLastError()},
        {"delete", (SetLastError(0), stdDeleteFile(missing_.c_str())), GetLastError()},
        {"delete directory", (SetLastError(0), stdDeleteFile(folder_.path().c_str())),
         GetLastError()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, 0) << c.operation;
        EXPECT_NE(c.error, 0u) << c.operation;
    }
    // The first three have an exact code; for deleting a folder, any nonzero error will do.
    EXPECT_EQ(cases[0].error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(cases[1].error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(cases[2].error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(test::fileExists(target));
}

} // namespace
