#include "std32.h"
#include "support/console_capture.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A console line split into its text and the call number in braces at its end (-1 when it has
// none).
struct Traced {
    std::string text;
    long call = -1;
};

// Searches from the end, so a path that itself holds " {" is not cut. "\n=>stdTell(-1) {3}" gives
// the text "\n=>stdTell(-1)" and call 3; stol stops at the closing brace. An empty line returns
// before back() is used.
Traced parse(const std::string& line) {
    std::size_t brace = line.rfind(" {");
    if (brace == std::string::npos || line.back() != '}')
        return {line, -1};
    return {line.substr(0, brace), std::stol(line.substr(brace + 2))};
}

// The console lines show pointers as decimal numbers.
std::string number(const void* address) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(address));
}

class TracedIo : public ::testing::Test {
  protected:
    void SetUp() override { test::writeFile(fourBytes_, "abcd"); }

    // The one line written since the last call, parsed; fails the test when there is not
    // exactly one.
    Traced onlyLine() {
        // EXPECT does not end the function, so an empty list still has to be handled on the next
        // line.
        EXPECT_EQ(lines.size(), 1u);
        Traced traced = lines.empty() ? Traced{} : parse(lines.back());
        // Lets the next call of onlyLine() see only what is written from here on.
        lines.clear();
        return traced;
    }

    test::ConsoleCapture console_;
    std::vector<std::string>& lines = console_.lines();
    test::ScratchFolder folder_;
    std::string fourBytes_ = folder_ / "four.bin";
};

TEST_F(TracedIo, OpenOfAMissingFileReturnsMinusOneAndNamesThePath) {
    std::string missing = folder_ / "missing.txt";
    // Cleared first, so that ENOENT can only come from the call below.
    errno = 0;
    EXPECT_EQ(stdOpen(missing.c_str(), _O_RDONLY, 0), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(stdGetErrno(), ENOENT);
    Traced traced = onlyLine();
    EXPECT_EQ(traced.text, "\nstdOpen('" + missing + "') failed");
    EXPECT_GT(traced.call, 0);
}

TEST_F(TracedIo, SuccessfulCallsAreSilent) {
    std::string path = folder_ / "new.bin";
    int handle = stdOpen(path.c_str(), _O_CREAT | _O_RDWR | _O_BINARY, 0);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(stdWrite(handle, "hello", 5), 5);
    // The five bytes written leave the position at 5. Going back to 1 and reading 4 gives "ello",
    // up to the end, and since that is the full count no line is written.
    EXPECT_EQ(stdTell(handle), 5);
    EXPECT_EQ(stdSeek(handle, 1, SEEK_SET), 1);
    char buffer[4] = {};
    EXPECT_EQ(stdRead(handle, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "ello");
    EXPECT_EQ(stdFileLength(handle), 5);
    EXPECT_EQ(stdClose(handle), 0);
    EXPECT_EQ(stdAccess(path.c_str(), 0), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(TracedIo, CreatingWithModeZeroGivesTheOwnerWriteAccess) {
    // Passed on as 0, the run-time would create a file that cannot be written again.
    std::string path = folder_ / "created.bin";
    int handle = stdOpen(path.c_str(), _O_CREAT | _O_WRONLY | _O_BINARY, 0);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(stdClose(handle), 0);
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    // Mode 2 asks for write access.
    EXPECT_EQ(stdAccess(path.c_str(), 2), 0);

    std::string readOnly = folder_ / "readonly.bin";
    // A mode other than 0 is kept: with _S_IREAD alone the file cannot be written afterwards.
    handle = stdOpen(readOnly.c_str(), _O_CREAT | _O_WRONLY | _O_BINARY, _S_IREAD);
    ASSERT_NE(handle, -1);
    EXPECT_EQ(stdClose(handle), 0);
    EXPECT_EQ(stdAccess(readOnly.c_str(), 2), -1);
}

TEST_F(TracedIo, UnusableArgumentsWriteTheArgumentLineWithoutCallingTheRuntime) {
    int handle = stdOpen(fourBytes_.c_str(), _O_RDWR | _O_BINARY, 0);
    ASSERT_NE(handle, -1);
    char buffer[8] = {};
    std::string h = std::to_string(handle);
    // The calls are made while the array is being filled, and a braced list is evaluated from left
    // to right. lines[i] therefore belongs to cases[i]; adding a row needs nothing else, as long
    // as it writes exactly one line.
    struct Case {
        int result;
        std::string line;
    } cases[] = {
        {stdRead(handle, nullptr, 4), "\n=>stdRead(" + h + ", 0, 4)"},
        {stdRead(-1, buffer, 4), "\n=>stdRead(-1, " + number(buffer) + ", 4)"},
        {stdRead(handle, buffer, -3), "\n=>stdRead(" + h + ", " + number(buffer) + ", -3)"},
        {stdWrite(handle, nullptr, 4), "\n=>stdWrite(" + h + ", 0, 4)"},
        {stdWrite(-1, buffer, 0), "\n=>stdWrite(-1, " + number(buffer) + ", 0)"},
        {stdWrite(handle, buffer, -1), "\n=>stdWrite(" + h + ", " + number(buffer) + ", -1)"},
        {stdTell(-1), "\n=>stdTell(-1)"},
        {stdSeek(-1, 12, SEEK_END), "\n=>stdSeek(-1, 12, 2)"},
        {stdFileLength(-1), "\n=>stdFileLength(-1)"},
    };
    // Stops the test before the loop could index past the recorded lines.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].result, -1) << cases[i].line;
        Traced traced = parse(lines[i]);
        EXPECT_EQ(traced.text, cases[i].line);
        EXPECT_GT(traced.call, 0) << cases[i].line;
    }

    lines.clear();
    // The run-time's own close would set errno for -1, so a value still at 0 shows it was not
    // reached.
    errno = 0;
    EXPECT_EQ(stdClose(-1), -1);
    EXPECT_EQ(errno, 0) << "the run-time was called";
    EXPECT_EQ(onlyLine().text, "\nstdClose(): invalid file handle");

    // The file is untouched and the handle still usable.
    EXPECT_EQ(stdFileLength(handle), 4);
    EXPECT_EQ(stdClose(handle), 0);
    EXPECT_EQ(test::readFile(fourBytes_), "abcd");
}

TEST_F(TracedIo, CountOfZeroReturnsZeroSilently) {
    int handle = stdOpen(fourBytes_.c_str(), _O_RDWR | _O_BINARY, 0);
    ASSERT_NE(handle, -1);
    char buffer[4] = {};
    // Zero is a usable count, unlike the negative ones, and a read of nothing is not a short read.
    EXPECT_EQ(stdRead(handle, buffer, 0), 0);
    EXPECT_EQ(stdWrite(handle, "xyz", 0), 0);
    EXPECT_EQ(stdClose(handle), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(test::readFile(fourBytes_), "abcd");
}

TEST_F(TracedIo, ShortReadReturnsWhatWasReadAndWritesTheResultLine) {
    int handle = stdOpen(fourBytes_.c_str(), _O_RDONLY | _O_BINARY, 0);
    ASSERT_NE(handle, -1);
    // Zero-filled and larger than the file, so the four bytes read are followed by a terminator.
    char buffer[10] = {};
    EXPECT_EQ(stdRead(handle, buffer, 10), 4);
    EXPECT_EQ(std::string(buffer), "abcd");
    Traced traced = onlyLine();
    // The line shows the count asked for, 10, and after the arrow the 4 bytes the file had.
    EXPECT_EQ(traced.text,
              "\nstdRead(" + std::to_string(handle) + ", " + number(buffer) + ", 10)=>4");
    EXPECT_GT(traced.call, 0);
    EXPECT_EQ(stdClose(handle), 0);
}

TEST_F(TracedIo, FailedRuntimeCallsWriteTheResultLineAndKeepErrno) {
    int handle = stdOpen(fourBytes_.c_str(), _O_RDONLY | _O_BINARY, 0);
    ASSERT_NE(handle, -1);
    std::string h = std::to_string(handle);

    errno = 0;
    // The handle is usable but was opened for reading only, so the refusal comes from the
    // run-time, with EBADF.
    EXPECT_EQ(stdWrite(handle, "xyz", 3), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(stdGetErrno(), EBADF);
    EXPECT_EQ(onlyLine().text, "\nstdWrite(" + h + ", " + number("xyz") + ", 3)=>-1");

    errno = 0;
    // A position before the start of the file is invalid, and the run-time reports EINVAL.
    EXPECT_EQ(stdSeek(handle, -10, SEEK_SET), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(stdGetErrno(), EINVAL);
    EXPECT_EQ(onlyLine().text, "\nstdSeek(" + h + ", -10, 0)=>-1");

    EXPECT_EQ(stdClose(handle), 0);
    EXPECT_TRUE(lines.empty());

    // The handle is closed now: every call on it fails in the run-time.
    char buffer[4] = {};
    // No file may be opened between the close above and these calls, since the run-time could give
    // the same handle number out again. As the array is filled in order, each row matches the line
    // at its index.
    struct Case {
        int result;
        std::string line;
    } cases[] = {
        {stdRead(handle, buffer, 4), "\nstdRead(" + h + ", " + number(buffer) + ", 4)=>-1"},
        {stdTell(handle), "\nstdTell(" + h + ")=>-1"},
        {stdSeek(handle, 0, SEEK_END), "\nstdSeek(" + h + ", 0, 2)=>-1"},
        {stdFileLength(handle), "\nstdFileLength(" + h + ")=>-1"},
        {stdClose(handle), "\nstdClose(" + h + ")=>-1"},
    };
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].result, -1) << cases[i].line;
        Traced traced = parse(lines[i]);
        EXPECT_EQ(traced.text, cases[i].line);
        EXPECT_GT(traced.call, 0) << cases[i].line;
    }
    EXPECT_EQ(errno, EBADF);
}

TEST_F(TracedIo, EachFunctionCountsAllItsCallsSuccessfulOnesIncluded) {
    int handle = stdOpen(fourBytes_.c_str(), _O_RDONLY | _O_BINARY, 0);
    ASSERT_NE(handle, -1);
    stdTell(-1);
    // With this call numbered n, the silent stdTell(handle) takes n + 1, so the next refused one
    // shows n + 2 and the one after it n + 3. The stdFileLength calls in between do not move that
    // count.
    long first = onlyLine().call;
    EXPECT_EQ(stdTell(handle), 0);
    stdFileLength(-1);
    long lengthCall = onlyLine().call;
    stdTell(-1);
    EXPECT_EQ(onlyLine().call, first + 2);
    stdTell(-1);
    EXPECT_EQ(onlyLine().call, first + 3);
    stdFileLength(-1);
    // One above its own last number, although stdTell was called twice in between.
    EXPECT_EQ(onlyLine().call, lengthCall + 1);
    EXPECT_EQ(stdClose(handle), 0);
}

TEST_F(TracedIo, AccessChecksAreSilentAndUncounted) {
    std::string readOnly = folder_ / "readonly.txt";
    test::writeFile(readOnly, "r");
    // Set only after the file has been written, since a read-only file could not be opened for
    // writing.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    std::string missing = folder_ / "missing.txt";
    // Mode 0 asks whether the path exists, 2 for writing, 4 for reading and 6 for both. A folder
    // passes mode 0 as well.
    struct Case {
        const std::string& path;
        int mode;
        int result;
    } cases[] = {
        {fourBytes_, 0, 0}, {fourBytes_, 6, 0}, {readOnly, 4, 0},
        {readOnly, 2, -1},  {missing, 0, -1},   {folder_.path(), 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stdAccess(c.path.c_str(), c.mode), c.result) << c.path << " mode " << c.mode;
    EXPECT_TRUE(lines.empty());
}

TEST(TracedIoCounters, CountFromOneAfterLoad) {
    // A new process is needed because earlier tests have already raised the counts in this one.
    test::SuiteFolder suite;
    std::string log = suite.root() + "\\console.log";
    std::string missing = suite.root() + "\\missing.txt";
    // filetellfile writes no line but takes number 2 of stdTell, so the log goes from {1} to {3}.
    // stdOpen and stdFileLength each start at {1}.
    test::ProcessResult result =
        suite.run({"consolefile", log, "fileopen", missing, "filetell", "-1", "filetellfile",
                   suite.hostPath(), "filetell", "-1", "filetell", "-1", "filelength", "-1"});
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    // In the log file a line's leading "\n" appears as "\r\n", and each line is ended by another
    // "\r\n".
    EXPECT_EQ(test::readFile(log), "\r\nstdOpen('" + missing +
                                       "') failed {1}\r\n"
                                       "\r\n=>stdTell(-1) {1}\r\n"
                                       "\r\n=>stdTell(-1) {3}\r\n"
                                       "\r\n=>stdTell(-1) {4}\r\n"
                                       "\r\n=>stdFileLength(-1) {1}\r\n");
}

} // namespace
