/*
 * Checks where a console message goes and in what form: to a handler if one is installed, to the
 * console file, and to a debugger. The Console fixture points the library at a log in a scratch
 * folder and reads it back, ConsoleCapture stands in as the handler, and the debugger's strings
 * are collected from a separate host process. stdConsole begins a new line, while stdConsole_
 * continues the current one.
 */
#include "std32.h"
#include "support/console_capture.h"
#include "support/msvcrt_format.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Console : public ::testing::Test {
  protected:
    void SetUp() override { stdSetConsoleFile(file_.c_str()); }
    // Runs before the members are destroyed, so the library stops using the log before its folder
    // goes.
    void TearDown() override { stdSetConsoleFile(nullptr); }
    test::ScratchFolder folder_;
    std::string file_ = folder_ / "console_test.log";
};

// stdConsole adds a leading newline only when the message has none, and the result does not count
// the added one: "abc" gives 3 and "\nabc" gives 4, yet the file is the same.
TEST_F(Console, FileReceivesEachLineWithNewlinesInTextMode) {
    struct Case {
        bool continuing;
        const char* message;
        int result;
        const char* file;
    } cases[] = {
        {false, "abc", 3, "\r\nabc\r\n"},
        {false, "\nabc", 4, "\r\nabc\r\n"},
        {true, "abc", 3, "abc\r\n"},
        {false, "100% done", 9, "\r\n100% done\r\n"},
    };
    for (const Case& c : cases) {
        DeleteFileA(file_.c_str());
        int result = c.continuing ? stdConsole_("%s", c.message) : stdConsole("%s", c.message);
        EXPECT_EQ(result, c.result) << c.message;
        EXPECT_EQ(test::readFile(file_), c.file) << c.message;
    }
}

TEST_F(Console, HandlerTakesTheLineAndItsResultIsReturned) {
    test::ConsoleCapture console(42);
    EXPECT_EQ(stdConsole("page %ld of %s", 3L, "scan"), 42);
    EXPECT_EQ(stdConsole_("abc"), 42);
    const std::vector<std::string>& handled = console.lines();
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0], "\npage 3 of scan");
    EXPECT_EQ(handled[1], "abc");
    // A handler takes the place of the file, which is not even created.
    EXPECT_FALSE(test::fileExists(file_));
}

TEST_F(Console, NullFormatOutputsNothing) {
    EXPECT_EQ(stdConsole(nullptr), 0);
    EXPECT_EQ(stdConsole_(nullptr), 0);
    EXPECT_FALSE(test::fileExists(file_));
}

// The limit is 4095 characters. The newline that stdConsole adds takes one of them, leaving 4094
// of the message, and here too it is missing from the result.
TEST_F(Console, MessagesLongerThanTheBufferAreCut) {
    std::string longMessage(10000, 'x');
    EXPECT_EQ(stdConsole("%s", longMessage.c_str()), 4094);
    EXPECT_EQ(test::readFile(file_), "\r\n" + std::string(4094, 'x') + "\r\n");
    DeleteFileA(file_.c_str());
    EXPECT_EQ(stdConsole_("%s", longMessage.c_str()), 4095);
    EXPECT_EQ(test::readFile(file_), std::string(4095, 'x') + "\r\n");
}

// The result is still the message's length, so a caller cannot learn from it that the log was not
// written.
TEST_F(Console, UnopenableFileIsSkipped) {
    stdSetConsoleFile((folder_ / "no such folder\\console.log").c_str());
    EXPECT_EQ(stdConsole("abc"), 3);
}

// Goes through stdConsole_ so that no newline is put in front of the text to be compared. The
// arguments are passed by value, which turns a string literal into the pointer that "%s" needs.
template <class... Args> std::string consoleLine(const char* format, Args... args) {
    test::ConsoleCapture console;
    stdConsole_(format, args...);
    return console.lines().empty() ? std::string() : console.lines().front();
}

// Messages are formatted as msvcrt formats them, which the suite's MSVC-built programs
// expect: three-digit exponents, upper-case pointers, and a long double that is passed as the
// 8 bytes of a double.
TEST(ConsoleFormat, IsMsvcrts) {
    void* pointer = reinterpret_cast<void*>(0x12ab);
    EXPECT_EQ(consoleLine("%e", 12345.678), test::msvcrtFormat("%e", 12345.678));
    EXPECT_EQ(consoleLine("%g", 1e20), test::msvcrtFormat("%g", 1e20));
    EXPECT_EQ(consoleLine("%p", pointer), test::msvcrtFormat("%p", pointer));
    // The argument after "%Lf" is the real check: if more than 8 bytes were taken for 2.5, the 7
    // would be read from the wrong place.
    EXPECT_EQ(consoleLine("%Lf|%d", 2.5, 7), test::msvcrtFormat("%Lf|%d", 2.5, 7));
    EXPECT_EQ(consoleLine("%Lf|%s", 2.5, "x"), test::msvcrtFormat("%Lf|%s", 2.5, "x"));
    EXPECT_EQ(consoleLine("%e|%Lf|%d", 12345.678, 2.5, 7), "1.234568e+004|2.500000|7");
}

TEST(ConsoleDebugger, ReceivesTheLineOrTheNewlineAndTheMessageApart) {
    test::SuiteFolder suite;
    std::vector<std::string> strings = test::debugStringsOf(
        suite.hostCommand({"console", "abc", "console_", "def", "console_", "\nghi"}));
    // Three calls give four strings: the newline before "def" arrives as a string of its own,
    // while a message that brings its own newline stays in one piece.
    std::vector<std::string> expected = {"\nabc", "\n", "def", "\nghi"};
    EXPECT_EQ(strings, expected);
}

} // namespace
