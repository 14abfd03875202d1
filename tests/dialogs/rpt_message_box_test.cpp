#include "std32.h"
#include "support/at_once.h"
#include "support/refused_windows.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The dialog's control ids.
constexpr int kMessageText = 1001;
constexpr int kDontShow = 1002;
constexpr int kOk = 3, kCancel = 6, kStop = 7, kRetry = 1004, kIgnore = 8, kYes = 4, kNo = 5;
// The platform's cancel command (Escape, the close box).
constexpr int kCancelCommand = 2;

// Captions are unique, so that a test finds its own dialog while others run beside it.
std::string uniqueCaption(const std::string& what) {
    return test::uniqueName("Rpt " + what);
}

// Ticks the check box as a person clicks it.
void tick(HWND dialog) {
    SendMessageA(GetDlgItem(dialog, kDontShow), BM_CLICK, 0, 0);
}

// ---- the answers memory, in a host program whose INI file is <suite>\PROGRAM\scan.ini

class RptAnswers : public ::testing::Test {
  protected:
    std::string ini() const { return suite_.program() + "\\scan.ini"; }
    test::ProcessResult run(const std::vector<std::string>& verbs) const {
        test::ProcessResult result = suite_.run(verbs);
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        return result;
    }
    static std::vector<std::string> box(const std::string& caption, int flags,
                                        const std::string& key, const std::string& text = "Save?") {
        return {"rptbox", text, caption, std::to_string(flags), key};
    }
    static std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }

    test::SuiteFolder suite_;
};

TEST_F(RptAnswers, AnUntickedAnswerAsksAgain) {
    std::string first = uniqueCaption("first"), second = uniqueCaption("second");
    // Ticked and unticked again before the answer: the state at the end counts.
    test::WindowAnswerer untickedNo(first, kNo, [](HWND dialog) {
        tick(dialog);
        tick(dialog);
    });
    test::WindowAnswerer yes(second, kYes);
    test::ProcessResult result = run(join({{"load"},
                                           box(first, STD_MB_YESNO, "Save changes"),
                                           box(second, STD_MB_YESNO, "Save changes"),
                                           {"unload"}}));
    EXPECT_TRUE(untickedNo.answered());
    EXPECT_TRUE(yes.answered());
    EXPECT_EQ(test::valueOf(result.output, "rpt", 1), "7");
    EXPECT_EQ(test::valueOf(result.output, "rpt", 2), "6");
    EXPECT_EQ(test::readFile(ini()).find("Save changes"), std::string::npos);
}

TEST_F(RptAnswers, ATickedNoIsGivenBackAtOnceAndSavedAt519) {
    std::string caption = uniqueCaption("ticked");
    test::WindowAnswerer tickedNo(caption, kNo, tick);
    // The second box would wait for an answer that never comes: it must not be shown.
    test::ProcessResult result =
        run(join({{"load"},
                  box(caption, STD_MB_YESNO, "Save changes"),
                  box(uniqueCaption("never shown"), STD_MB_YESNO, "Save changes"),
                  {"unload"}}));
    EXPECT_EQ(test::valueOf(result.output, "rpt", 1), "7");
    EXPECT_EQ(test::valueOf(result.output, "rpt", 2), "7");
    std::string file = test::readFile(ini());
    EXPECT_NE(file.find("[Dialog Rpt]\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Save changes=519\r\n"), std::string::npos) << file;

    test::ProcessResult nextRun = run(
        join({{"load"}, box(uniqueCaption("next run"), STD_MB_YESNO, "Save changes"), {"unload"}}));
    EXPECT_EQ(test::valueOf(nextRun.output, "rpt"), "7") << "remembered across runs";
}

TEST_F(RptAnswers, FileMarker0x100SilencesButIsNeverWrittenBack) {
    test::writeFile(ini(), "[Other]\r\nQuiet=518\r\n[Dialog Rpt]\r\nQuiet= 262\r\n\r\n"
                           "Plain=6\r\n");
    std::string caption = uniqueCaption("plain");
    test::WindowAnswerer cancel(caption, kCancelCommand);
    test::ProcessResult result = run(join({{"load"},
                                           box(uniqueCaption("quiet"), STD_MB_YESNOCANCEL, "Quiet"),
                                           box(caption, STD_MB_YESNOCANCEL, "Plain"),
                                           {"unload"}}));
    EXPECT_EQ(test::valueOf(result.output, "rpt", 1), "6");
    EXPECT_EQ(test::valueOf(result.output, "rpt", 2), "2") << "a value without marker asks";
    EXPECT_TRUE(cancel.answered());
    std::string file = test::readFile(ini());
    EXPECT_NE(file.find("Quiet= 262\r\n"), std::string::npos) << "untouched: " << file;
}

TEST_F(RptAnswers, ANullKeyUsesTheText) {
    std::string caption = uniqueCaption("null key");
    test::WindowAnswerer tickedYes(caption, kYes, tick);
    test::ProcessResult result =
        run(join({{"load"},
                  box(caption, STD_MB_YESNO, "(null)", "Same text"),
                  box(uniqueCaption("never shown"), STD_MB_YESNO, "(null)", "Same text"),
                  {"unload"}}));
    EXPECT_EQ(test::valueOf(result.output, "rpt", 1), "6");
    EXPECT_EQ(test::valueOf(result.output, "rpt", 2), "6");
    EXPECT_NE(test::readFile(ini()).find("Same text=518\r\n"), std::string::npos);
}

// Keys that would not read back as themselves (the writer drops blanks at either end, the
// text-mode reader stops at 0x1A and cuts long lines, "[" starts a section) are remembered for
// the run but never written; so are keys that share a line with another to the writer.
TEST_F(RptAnswers, KeysThatWouldNotReadBackAreNotSaved) {
    const std::vector<std::string> keys = {"two\nlines",
                                           "a=b",
                                           "[Section]",
                                           " [x",
                                           "\t[tab",
                                           " padded ",
                                           "a\x1A"
                                           "b",
                                           "bell\x07",
                                           std::string(1020, 'k'),
                                           "Save",
                                           "save"};
    std::vector<std::string> verbs = {"load"};
    std::vector<std::string> captions;
    for (const std::string& key : keys) {
        captions.push_back(uniqueCaption("unsafe"));
        verbs = join({verbs, box(captions.back(), STD_MB_OKCANCEL, key),
                      box(uniqueCaption("never shown"), STD_MB_OKCANCEL, key)});
    }
    verbs = join({verbs, box(uniqueCaption("safe"), STD_MB_OKCANCEL, "Safe")});
    verbs.push_back("unload");
    std::vector<std::unique_ptr<test::WindowAnswerer>> answerers;
    for (const std::string& caption : captions)
        answerers.push_back(std::make_unique<test::WindowAnswerer>(caption, kOk, tick));
    test::writeFile(ini(), "[Dialog Rpt]\r\nSafe=513\r\n");

    test::ProcessResult result = run(verbs);
    for (int i = 1; i <= static_cast<int>(2 * keys.size() + 1); ++i)
        EXPECT_EQ(test::valueOf(result.output, "rpt", i), "1") << i;
    EXPECT_EQ(test::readFile(ini()), "[Dialog Rpt]\r\nSafe=513\r\n");
}

// What the profile writer finds as the section is what the reader reads; a file that is valid
// stays byte for byte as it was.
TEST_F(RptAnswers, TheSectionIsReadInAnyLetterCaseAndAfterAByteOrderMark) {
    for (const std::string& file : {std::string("[dialog rpt]\r\nQuiet=518\r\n"),
                                    std::string("\xEF\xBB\xBF[Dialog Rpt]\r\nQuiet=518\r\n")}) {
        test::writeFile(ini(), file);
        test::ProcessResult result = run(
            join({{"load"}, box(uniqueCaption("never shown"), STD_MB_YESNO, "Quiet"), {"unload"}}));
        EXPECT_EQ(test::valueOf(result.output, "rpt"), "6") << file;
        EXPECT_EQ(test::readFile(ini()), file);
    }
}

// In a file that begins with the UTF-8 byte-order mark the writer would put a key in UTF-8, which
// the reader does not take back as the key's ANSI bytes: a ticked key with other than ASCII in it
// is remembered for the run only, an ASCII one is saved, and the mark stays.
TEST_F(RptAnswers, InAUtf8FileOnlyAsciiKeysAreSaved) {
    const std::string mark = "\xEF\xBB\xBF";
    test::writeFile(ini(), mark + "[Dialog Rpt]\r\nQuiet=518\r\n");
    const std::string wide = "\xC4\xE0, \xF1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC?";
    std::string wideCaption = uniqueCaption("not ASCII"), asciiCaption = uniqueCaption("ASCII");
    test::WindowAnswerer wideOk(wideCaption, kOk, tick);
    test::WindowAnswerer asciiOk(asciiCaption, kOk, tick);
    test::ProcessResult result = run(join({{"load"},
                                           box(wideCaption, STD_MB_OKCANCEL, wide),
                                           box(uniqueCaption("never shown"), STD_MB_OKCANCEL, wide),
                                           box(asciiCaption, STD_MB_OKCANCEL, "Safe"),
                                           {"unload"}}));
    EXPECT_TRUE(wideOk.answered());
    EXPECT_TRUE(asciiOk.answered());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(test::valueOf(result.output, "rpt", i), "1") << i;
    EXPECT_EQ(test::readFile(ini()), mark + "[Dialog Rpt]\r\nQuiet=518\r\nSafe=513\r\n");
}

// Only a marked answer code counts: a marker on anything else asks, and the line stays.
TEST_F(RptAnswers, MarkerBitsWithoutAnAnswerAsk) {
    const std::string file = "[Dialog Rpt]\r\nMinus=-1\r\nBare=512\r\n";
    test::writeFile(ini(), file);
    std::string first = uniqueCaption("minus"), second = uniqueCaption("bare");
    test::WindowAnswerer minus(first, kCancelCommand), bare(second, kCancelCommand);
    test::ProcessResult result = run(join({{"load"},
                                           box(first, STD_MB_YESNOCANCEL, "Minus"),
                                           box(second, STD_MB_YESNOCANCEL, "Bare"),
                                           {"unload"}}));
    EXPECT_EQ(test::valueOf(result.output, "rpt", 1), "2");
    EXPECT_EQ(test::valueOf(result.output, "rpt", 2), "2");
    EXPECT_EQ(test::readFile(ini()), file);
}

// ASCII text in UTF-16, little-endian, as a file after its byte-order mark holds it.
std::string utf16(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii)
        bytes += {c, '\0'};
    return bytes;
}

constexpr const char* kUtf16Mark = "\xFF\xFE";

// Files as the profile calls write and read them: in UTF-16 after the mark FF FE, and with
// blanks around lines, section names and keys, which they do not count.
TEST_F(RptAnswers, TheFileIsReadAsTheProfileCallsReadIt) {
    struct Case {
        std::string file;
        const char* key;
        const char* answer; // 2 when the box is shown: it is answered with Escape
    } cases[] = {
        {kUtf16Mark + utf16("[Dialog Rpt]\r\nk16=518\r\n"), "k16", "6"},
        {"[Dialog Rpt]\r\nka=519\r\n  [Other]\r\nkb=518\r\n", "kb", "2"},
        {"[Dialog Rpt]\r\nka=519\r\n  [Other]\r\nkb=518\r\n", "ka", "7"},
        {"[Dialog Rpt]\r\n  padded = 518\r\n", "padded", "6"},
        {"[Dialog Rpt] \r\nk=518\r\n", "k", "6"},
        {"\t[ Dialog Rpt ]x\r\nk=518\r\n", "k", "6"},
    };
    for (const Case& c : cases) {
        test::writeFile(ini(), c.file);
        // A box that should not be shown is not answered: the host would wait for it and fail.
        std::string caption = uniqueCaption("read");
        std::unique_ptr<test::WindowAnswerer> escape;
        if (std::string(c.answer) == "2")
            escape = std::make_unique<test::WindowAnswerer>(caption, kCancelCommand);
        test::ProcessResult result =
            run(join({{"load"}, box(caption, STD_MB_YESNOCANCEL, c.key), {"unload"}}));
        EXPECT_EQ(test::valueOf(result.output, "rpt"), c.answer) << c.key << " in " << c.file;
    }
}

// What is saved to a UTF-16 file is there, in UTF-16, and silences the box in the next run.
TEST_F(RptAnswers, AnAnswerSavedToAUtf16FileIsGivenBackNextRun) {
    test::writeFile(ini(), kUtf16Mark + utf16("[S]\r\n"));
    std::string caption = uniqueCaption("utf16");
    test::WindowAnswerer tickedNo(caption, kNo, tick);
    run(join({{"load"}, box(caption, STD_MB_YESNO, "Keep"), {"unload"}}));
    EXPECT_TRUE(tickedNo.answered());
    EXPECT_NE(test::readFile(ini()).find(utf16("Keep=519\r\n")), std::string::npos);
    test::ProcessResult nextRun =
        run(join({{"load"}, box(uniqueCaption("never shown"), STD_MB_YESNO, "Keep"), {"unload"}}));
    EXPECT_EQ(test::valueOf(nextRun.output, "rpt"), "7");
}

// Escape is the platform's cancel command: on a box without Cancel it neither ends the dialog
// nor is remembered, and the box is answered with one of its own buttons.
TEST_F(RptAnswers, EscapeOnAYesNoBoxIsNeitherAnAnswerNorRemembered) {
    std::string caption = uniqueCaption("escape");
    bool visibleAfterEscape = false;
    test::WindowAnswerer tickedYes(caption, kYes, [&](HWND dialog) {
        tick(dialog);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kCancelCommand, BN_CLICKED), 0);
        // Ending a dialog hides it at once.
        visibleAfterEscape = IsWindowVisible(dialog);
    });
    test::ProcessResult result =
        run(join({{"load"}, box(caption, STD_MB_YESNO, "Escaped"), {"unload"}}));
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_EQ(test::valueOf(result.output, "rpt"), "6");
    EXPECT_NE(test::readFile(ini()).find("Escaped=518\r\n"), std::string::npos)
        << test::readFile(ini());
}

// Two instances of the program tick their answers and end at the same moment, many times over:
// every answer of either is in the file afterwards.
TEST_F(RptAnswers, InstancesEndingAtOnceKeepEachOthersAnswers) {
    constexpr int kRounds = 20, kAnswers = 10;
    for (int round = 0; round < kRounds; ++round) {
        DeleteFileA(ini().c_str());
        std::vector<std::unique_ptr<test::WindowAnswerer>> answerers;
        std::vector<test::HostRun> instances(2);
        for (int instance = 0; instance < 2; ++instance) {
            instances[instance].beforeStart = {"load"};
            for (int i = 0; i < kAnswers; ++i) {
                std::string caption = uniqueCaption("instance");
                answerers.push_back(std::make_unique<test::WindowAnswerer>(caption, kOk, tick));
                std::string key = std::string(1, "AB"[instance]) + std::to_string(i);
                instances[instance].beforeStart =
                    join({instances[instance].beforeStart, box(caption, STD_MB_OK, key)});
            }
            instances[instance].afterStart = {"unload"};
        }
        test::runAtOnce(suite_, instances);
        answerers.clear();
        std::string file = test::readFile(ini());
        int lost = 0;
        for (const char* instance : {"A", "B"}) {
            for (int i = 0; i < kAnswers; ++i)
                lost += file.find(instance + std::to_string(i) + "=513\r\n") == std::string::npos;
        }
        ASSERT_EQ(lost, 0) << "round " << round << ":\n" << file;
    }
}

TEST_F(RptAnswers, NoModuleNamedStd32GivesMinusOne) {
    std::string copy = suite_.program() + "\\renamed.dll";
    ASSERT_TRUE(CopyFileA((suite_.program() + "\\std32.dll").c_str(), copy.c_str(), TRUE));
    test::ProcessResult result = run(
        {"rptboxrenamed", copy, "Text", uniqueCaption("renamed"), std::to_string(STD_MB_OK), "k"});
    EXPECT_EQ(test::valueOf(result.output, "std32.dll loaded"), "0");
    EXPECT_EQ(test::valueOf(result.output, "rpt"), "-1");
}

// ---- the dialog itself, shown by this process

struct ShownDialog {
    int clientWidth = 0, clientHeight = 0;
    std::vector<int> visibleButtons;
    std::vector<RECT> buttonRects; // of the visible buttons, in client coordinates
    RECT messageText{};
    std::string checkBoxText, cancelText, messageContent;
};

RECT clientRectOf(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string itemText(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Shows the box and answers it with the button, recording what the dialog looked like.
int showAndAnswer(int flags, int button, ShownDialog& shown, const char* text = "Message") {
    std::string caption = uniqueCaption("dialog");
    test::WindowAnswerer answerer(caption, button, [&shown](HWND dialog) {
        RECT client{};
        GetClientRect(dialog, &client);
        shown.clientWidth = client.right;
        shown.clientHeight = client.bottom;
        shown.visibleButtons = test::visibleButtonIds(dialog);
        for (int id : shown.visibleButtons)
            shown.buttonRects.push_back(clientRectOf(dialog, id));
        shown.messageText = clientRectOf(dialog, kMessageText);
        shown.checkBoxText = itemText(dialog, kDontShow);
        shown.cancelText = itemText(dialog, kCancel);
        shown.messageContent = itemText(dialog, kMessageText);
    });
    return stdRptMessageBox(text, caption.c_str(), flags, nullptr);
}

// Under the test prefix's font the dialog's client area is 417 x 95 pixels, so the factors are
// trunc(417000 / 278) / 1000 = 1.5 and trunc(95000 / 63) / 1000 = 1.507. The pixel rectangles
// below (left, top, right, bottom) follow from the layout table by hand: one button at 194, 42,
// 76, 14 units is 291, 63, 114 x 21 pixels; the text without an icon, 7, 12, 260, 22, is 10,
// 18, 390 x 33.
constexpr int kClientWidth = 417, kClientHeight = 95;
constexpr RECT kOneButton[] = {{291, 63, 405, 84}};
constexpr RECT kTwoButtons[] = {{235, 63, 317, 84}, {324, 63, 406, 84}};
constexpr RECT kThreeButtons[] = {{187, 63, 256, 84}, {262, 63, 331, 84}, {337, 63, 406, 84}};
constexpr RECT kTextBesideTheIcon = {34, 18, 400, 51};
constexpr RECT kTextAtFullWidth = {10, 18, 400, 51};
constexpr POINT kIconPosition = {10, 24}; // 7, 16 units

std::string describe(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

TEST(RptDialog, ButtonSet2ShowsStopRetryIgnoreAndStopAnswers3) {
    ShownDialog shown;
    EXPECT_EQ(showAndAnswer(STD_MB_ABORTRETRYIGNORE, kStop, shown), STD_IDABORT);
    EXPECT_EQ(shown.visibleButtons, (std::vector<int>{kDontShow, kStop, kRetry, kIgnore}));
}

TEST(RptDialog, ButtonsAndTextSitWhereTheScaledLayoutTablePutsThem) {
    struct Case {
        int flags;
        std::vector<int> buttons;
        const RECT* slots;
        bool withIcon;
        int press;
        int answer;
    } cases[] = {
        {STD_MB_OK, {kOk}, kOneButton, false, kOk, STD_IDOK},
        {STD_MB_OKCANCEL | STD_MB_ICONSTOP,
         {kOk, kCancel},
         kTwoButtons,
         true,
         kCancelCommand,
         STD_IDCANCEL},
        {STD_MB_ABORTRETRYIGNORE | 0x50,
         {kStop, kRetry, kIgnore},
         kThreeButtons,
         false,
         kIgnore,
         STD_IDIGNORE},
        {STD_MB_YESNOCANCEL | STD_MB_ICONINFORMATION,
         {kYes, kNo, kCancel},
         kThreeButtons,
         true,
         kCancel,
         STD_IDCANCEL},
        {STD_MB_YESNO | STD_MB_ICONQUESTION, {kYes, kNo}, kTwoButtons, true, kNo, STD_IDNO},
        {STD_MB_RETRYCANCEL | STD_MB_ICONEXCLAMATION,
         {kRetry, kCancel},
         kTwoButtons,
         true,
         kRetry,
         STD_IDRETRY},
        {STD_MB_OK | 0xF0, {kOk}, kOneButton, false, kOk, STD_IDOK},
    };
    for (const Case& c : cases) {
        std::string what = "flags " + std::to_string(c.flags);
        ShownDialog shown;
        EXPECT_EQ(showAndAnswer(c.flags, c.press, shown, "Text of the box"), c.answer) << what;
        ASSERT_EQ(shown.clientWidth, kClientWidth) << "the dialog font differs from the prefix's";
        ASSERT_EQ(shown.clientHeight, kClientHeight) << "the dialog font differs from the prefix's";
        EXPECT_EQ(shown.messageContent, "Text of the box") << what;
        std::vector<int> expectedButtons = {kDontShow};
        expectedButtons.insert(expectedButtons.end(), c.buttons.begin(), c.buttons.end());
        const std::vector<int>& visible = shown.visibleButtons;
        ASSERT_EQ(std::set<int>(visible.begin(), visible.end()),
                  std::set<int>(expectedButtons.begin(), expectedButtons.end()))
            << what;
        for (std::size_t b = 0; b < c.buttons.size(); ++b) {
            auto found = std::find(visible.begin(), visible.end(), c.buttons[b]);
            ASSERT_NE(found, visible.end()) << what << " button " << c.buttons[b];
            EXPECT_EQ(describe(shown.buttonRects[found - visible.begin()]), describe(c.slots[b]))
                << what << " button " << c.buttons[b];
        }
        EXPECT_EQ(describe(shown.messageText),
                  describe(c.withIcon ? kTextBesideTheIcon : kTextAtFullWidth))
            << what;
    }
}

// The platform's command identifier names the control in its low 12 bits only.
TEST(RptDialog, ACommandNamesItsControlByTheLow12Bits) {
    ShownDialog shown;
    EXPECT_EQ(showAndAnswer(STD_MB_YESNO, 0x1000 | kNo, shown), STD_IDNO);
}

// A button set beyond the six known ones keeps the template's buttons as they are.
// A dialog the system will not create gives -1 and leaves nothing remembered: the next call
// with the key asks.
TEST(RptDialog, ADialogThatCannotBeShownGivesMinusOne) {
    const std::string caption = uniqueCaption("refused");
    const char* key = "refused dialog";
    {
        test::RefusedWindows refused;
        ASSERT_TRUE(refused.installed());
        const int styles[] = {STD_MB_OK, STD_MB_YESNO | STD_MB_ICONQUESTION};
        for (int flags : styles)
            EXPECT_EQ(stdRptMessageBox("Shown?", caption.c_str(), flags, key), -1) << flags;
    }
    test::WindowAnswerer answerer(caption, kNo);
    EXPECT_EQ(stdRptMessageBox("Shown?", caption.c_str(), STD_MB_YESNO, key), STD_IDNO);
}

TEST(RptDialog, AnUnknownButtonSetLeavesTheTemplateButtons) {
    ShownDialog shown;
    EXPECT_EQ(showAndAnswer(8, kCancelCommand, shown), STD_IDCANCEL);
    EXPECT_EQ(shown.visibleButtons,
              (std::vector<int>{kDontShow, kOk, kCancel, kYes, kNo, kStop, kRetry, kIgnore}));
}

// Invalidates the dialog, background included, and repaints it before returning, in the
// dialog's own thread (through a hook on a message sent there). Under Wine an invalidation made
// from another thread is not erased when the dialog paints, and a repaint that is only waited
// for can come late on a loaded machine; this one does neither.
HWND repaintedDialog;

LRESULT CALLBACK repaintOnNull(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == repaintedDialog && sent->message == WM_NULL)
        RedrawWindow(sent->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void repaintErasingTheBackground(HWND dialog) {
    repaintedDialog = dialog;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, repaintOnNull, nullptr,
                                   GetWindowThreadProcessId(dialog, nullptr));
    ASSERT_TRUE(hook);
    SendMessageA(dialog, WM_NULL, 0, 0);
    UnhookWindowsHookEx(hook);
}

// Repainted with its background erased, the dialog still shows its icon.
TEST(RptDialog, TheIconSurvivesARepaintThatErasesTheBackground) {
    std::string caption = uniqueCaption("icon");
    int differing = -1;
    test::WindowAnswerer answerer(caption, kOk, [&](HWND dialog) {
        repaintErasingTheBackground(dialog);
        const auto [left, top] = kIconPosition;
        HDC context = GetDC(dialog);
        COLORREF background = GetPixel(context, left + 40, top);
        differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                differing += GetPixel(context, left + x, top + y) != background;
        ReleaseDC(dialog, context);
    });
    EXPECT_EQ(stdRptMessageBox("Text", caption.c_str(), STD_MB_OK | STD_MB_ICONSTOP, nullptr),
              STD_IDOK);
    EXPECT_GT(differing, 100) << "pixels of the icon";
}

// The text control of the dialog when its text was set: an edit control wraps its whole text
// at every change of its width, so a long text set at the template's narrow width and wrapped
// again at the final one keeps the box from answering for many seconds.
int widthAtSetText = -1;

LRESULT CALLBACK recordWidthAtSetText(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_SETTEXT &&
        GetDlgCtrlID(sent->hwnd) == kMessageText) {
        RECT rect{};
        GetWindowRect(sent->hwnd, &rect);
        widthAtSetText = rect.right - rect.left;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(RptDialog, ALongTextIsSetAtTheControlsFinalWidth) {
    std::string text;
    while (text.size() < 64 * 1024)
        text += "A long line of a report that the box shows in full. ";
    HHOOK hook =
        SetWindowsHookExA(WH_CALLWNDPROC, recordWidthAtSetText, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    ShownDialog shown;
    EXPECT_EQ(showAndAnswer(STD_MB_OK, kOk, shown, text.c_str()), STD_IDOK);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(widthAtSetText, shown.messageText.right - shown.messageText.left);
}

TEST(RptDialog, EnglishTemplateForAnEnglishUser) {
    if (GetUserDefaultUILanguage() != 0x0409)
        GTEST_SKIP() << "the user's language is not English (US)";
    ShownDialog shown;
    showAndAnswer(STD_MB_OKCANCEL, kOk, shown);
    EXPECT_EQ(shown.checkBoxText, "Don't show this dialog again");
    EXPECT_EQ(shown.cancelText, "Cancel");
}

TEST(RptDialog, RussianTemplateForARussianUser) {
    if (GetUserDefaultUILanguage() != 0x0419)
        GTEST_SKIP() << "the user's language is not Russian";
    ShownDialog shown;
    showAndAnswer(STD_MB_OKCANCEL, kOk, shown);
    // "Более не показывать диалог" and "Отмена" in code page 1251.
    EXPECT_EQ(shown.checkBoxText, "\xC1\xEE\xEB\xE5\xE5 \xED\xE5 \xEF\xEE\xEA\xE0\xE7\xFB\xE2"
                                  "\xE0\xF2\xFC \xE4\xE8\xE0\xEB\xEE\xE3");
    EXPECT_EQ(shown.cancelText, "\xCE\xF2\xEC\xE5\xED\xE0");
}

} // namespace
