/*
 * Shows real boxes from stdMessageBox and stdAssert, has test::WindowAnswerer press a button on
 * each, and checks what was shown and what came back. The answerer finds its box by caption and
 * must exist before the call that shows it, because that call returns only once the box is closed.
 * Style and answer cases use unique captions in this process. The fixture's assertion cases run
 * the host's "assert" verb instead, since Cancel and No end the process there, and judge it by
 * exit code and output.
 */
#include "std32.h"
#include "support/refused_windows.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The icon a message box shows, taken from its icon control.
HICON iconOf(HWND box) {
    // The static type is a value in the low style bits, not a flag, so it is masked before
    // comparing. A hidden icon control is passed over, which gives null for a box without an icon.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
            return reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
    return nullptr;
}

// The text of the message box's static control that holds the message.
std::string messageOf(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[1024] = {};
        GetWindowTextA(child, text, sizeof text);
        if (std::string(text).find("line") != std::string::npos)
            return text;
    }
    return {};
}

// 0x124 is 4 (Yes and No), 0x20 (question icon) and 0x100, which selects neither. 8 names no
// button set and is expected to show a plain OK.
TEST(StdMessageBox, StyleKeepsOnlyButtonsAndIcon) {
    struct Case {
        int flags;
        std::vector<int> buttons;
        LPCSTR icon;
    } cases[] = {
        {0x124, {IDYES, IDNO}, IDI_QUESTION},
        {8, {IDOK}, nullptr},
        {6, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, nullptr},
        {0x41, {IDOK, IDCANCEL}, IDI_INFORMATION},
        // Bit 7 is not part of the icon: 0x90 is the stop icon, 0xB4 the exclamation mark.
        {0x90, {IDOK}, IDI_HAND},
        {0xB4, {IDYES, IDNO}, IDI_EXCLAMATION},
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        HICON icon = nullptr;
        std::string caption = test::uniqueName("Style test");
        test::WindowAnswerer answerer(caption, c.buttons.front(), [&](HWND box) {
            shown = test::visibleButtonIds(box);
            icon = iconOf(box);
        });
        stdMessageBox("Which buttons?", caption.c_str(), c.flags);
        // Without an answer the callback's results stay empty, and a null icon would match the
        // rows that expect none.
        ASSERT_TRUE(answerer.answered());
        EXPECT_EQ(shown, c.buttons) << std::hex << c.flags;
        // With a null instance LoadIconA returns the shared system icon, so equal handles mean the
        // same icon.
        EXPECT_EQ(icon, c.icon ? LoadIconA(nullptr, c.icon) : nullptr) << std::hex << c.flags;
    }
}

// The last row presses Try Again, which has no STD_ID counterpart, and expects STD_IDOK.
TEST(StdMessageBox, AnswersAreThePressedButtonAndOthersCountAsOk) {
    struct Case {
        int flags;
        int pressed;
        int answer;
    } cases[] = {
        {STD_MB_OK, IDOK, STD_IDOK},
        {STD_MB_OKCANCEL, IDCANCEL, STD_IDCANCEL},
        {STD_MB_ABORTRETRYIGNORE, IDABORT, STD_IDABORT},
        {STD_MB_ABORTRETRYIGNORE, IDIGNORE, STD_IDIGNORE},
        {STD_MB_YESNOCANCEL, IDYES, STD_IDYES},
        {STD_MB_YESNO, IDNO, STD_IDNO},
        {STD_MB_RETRYCANCEL, IDRETRY, STD_IDRETRY},
        {6, IDTRYAGAIN, STD_IDOK},
    };
    for (const Case& c : cases) {
        std::string caption = test::uniqueName("Answer test");
        test::WindowAnswerer answerer(caption, c.pressed);
        EXPECT_EQ(stdMessageBox("Answer?", caption.c_str(), c.flags), c.answer)
            << c.flags << " " << c.pressed;
    }
}

TEST(StdMessageBox, ABoxThatCannotBeShownAnswersOk) {
    test::RefusedWindows refused;
    ASSERT_TRUE(refused.installed());
    // The platform answers 0 (Wine: -1) for a box it could not show.
    ASSERT_LE(MessageBoxA(nullptr, "Shown?", "Refused", MB_YESNO), 0) << "the hook refuses it";
    // Two of these styles have no OK button, so STD_IDOK cannot come from a press.
    const int styles[] = {STD_MB_OK, STD_MB_YESNO, STD_MB_RETRYCANCEL | STD_MB_ICONSTOP};
    for (int flags : styles)
        EXPECT_EQ(stdMessageBox("Shown?", "Refused", flags), STD_IDOK) << flags;
}

// The assertion box has a fixed caption: one at a time on the desktop.
class SerialAssertion : public ::testing::Test {
  protected:
    test::ProcessResult assertAnswered(int button, std::string* message = nullptr) {
        test::WindowAnswerer answerer("Assertion failed:", button, [&](HWND box) {
            if (message)
                *message = messageOf(box);
        });
        return suite_.run({"assert"});
    }
    test::SuiteFolder suite_;
};

TEST_F(SerialAssertion, YesContinues) {
    std::string message;
    test::ProcessResult run = assertAnswered(IDYES, &message);
    EXPECT_EQ(message,
              " pages > 0 file scan.cpp, line 42\n Continue (Yes),Breakpoint(No) or Cancel?");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_NE(run.output.find("assert returned"), std::string::npos);
}

TEST_F(SerialAssertion, CancelEndsTheProcessWithExitCodeZero) {
    test::ProcessResult run = assertAnswered(IDCANCEL);
    EXPECT_EQ(run.exitCode, 0u);
    // Yes also exits with 0; only the missing output line tells Cancel apart.
    EXPECT_EQ(run.output.find("assert returned"), std::string::npos);
}

// With no debugger attached the breakpoint goes unhandled, and its exception code becomes the exit
// code.
TEST_F(SerialAssertion, NoRaisesTheBreakpoint) {
    test::ProcessResult run = assertAnswered(IDNO);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(EXCEPTION_BREAKPOINT));
    EXPECT_EQ(run.output.find("assert returned"), std::string::npos);
}

// The trap is raised in stdAssert's own code, so that a debugger stops there; continued, the
// call returns to its caller.
TEST_F(SerialAssertion, NoStopsADebuggerInsideStdAssert) {
    test::WindowAnswerer answerer("Assertion failed:", IDNO);
    test::DebuggedRun run = test::runUnderDebugger(suite_.hostCommand({"assert"}));
    EXPECT_TRUE(answerer.answered());
    std::uintptr_t start = std::stoull(test::valueOf(run.output, "stdAssert"));
    ASSERT_FALSE(run.breakpoints.empty());
    // Windows raises a breakpoint of its own when a debugged process starts, so the last one is
    // taken.
    std::uintptr_t trap = run.breakpoints.back();
    EXPECT_TRUE(trap > start && trap < start + 256) << std::hex << trap << " " << start;
    EXPECT_NE(run.output.find("assert returned"), std::string::npos) << run.output;
}

// One blank and 510 letters make 511 characters, 512 bytes with the terminator. The cut also drops
// the "line" part, so messageOf would find nothing and the callback looks for "eee".
TEST(SerialAssertionText, AVeryLongExpressionIsCutToTheBuffer) {
    std::string expression(2000, 'e');
    std::string message;
    test::WindowAnswerer answerer("Assertion failed:", IDYES, [&](HWND box) {
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            char text[4096] = {};
            GetWindowTextA(child, text, sizeof text);
            if (std::string(text).find("eee") != std::string::npos)
                message = text;
        }
    });
    stdAssert(expression.c_str(), "long.cpp", 1);
    EXPECT_EQ(message, " " + std::string(510, 'e'));
}

} // namespace
