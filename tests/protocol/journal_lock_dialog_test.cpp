// The lock-file removal against a real file held by the test and real message boxes, answered
// from a second thread as a person would.
#include "protocol/journal_lock.h"
#include "std32.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace {

const std32::LockFileServices kSystem = {
    [](const char* path) { return DeleteFileA(path) != FALSE; },
    [](const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; },
    []() -> std::uint32_t { return GetLastError(); },
    [](unsigned ms) { Sleep(ms); },
    stdMessageBox,
};

// "Протоколирование и учет" in code page 1251.
const char kCaption[] = "\xcf\xf0\xee\xf2\xee\xea\xee\xeb\xe8\xf0\xee\xe2\xe0\xed\xe8\xe5\x20\xe8"
                        "\x20\xf3\xf7\xe5\xf2";

HANDLE holdFile(const std::string& path, DWORD share) {
    return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The longest text among the message box's controls: its message.
std::string messageOf(HWND box) {
    std::string message;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[1024] = {};
        GetWindowTextA(child, text, sizeof text);
        if (std::string(text).size() > message.size())
            message = text;
    }
    return message;
}

// Whether the window is gone within the limit of a child process, which only a hung machine
// reaches.
bool closedInTime(HWND window) {
    for (DWORD waited = 0; waited < test::kProcessTimeoutMs && IsWindow(window); waited += 10)
        Sleep(10);
    return !IsWindow(window);
}

// The journal's message boxes share one caption: one test at a time on the desktop.
TEST(SerialJournalLock, AskedToRetryAndThenCancelled) {
    test::SuiteFolder suite;
    std::string lock = suite.root() + "\\all.id";
    HANDLE held = holdFile(lock, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    std::future<bool> removed =
        std::async(std::launch::async, [&] { return std32::removeJournalLock(lock, kSystem); });

    std::string first, second;
    HWND firstBox = nullptr;
    {
        // Retry, with the file now open to deletion but still held: deleting succeeds, yet
        // the file stays until it is closed.
        test::WindowAnswerer retry(kCaption, IDRETRY, [&](HWND box) {
            firstBox = box;
            first = messageOf(box);
            CloseHandle(held);
            held = holdFile(lock, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        });
    }
    ASSERT_NE(firstBox, nullptr) << "the first message box did not come";
    // The second box is looked for only once the first is gone, so that it is not the first
    // one answered twice.
    ASSERT_TRUE(closedInTime(firstBox)) << "the first message box stayed after its answer";
    HWND secondBox = nullptr;
    {
        test::WindowAnswerer cancel(kCaption, IDCANCEL, [&](HWND box) {
            secondBox = box;
            second = messageOf(box);
        });
    }
    ASSERT_NE(secondBox, nullptr) << "the second message box did not come";
    EXPECT_FALSE(removed.get());
    CloseHandle(held);

    EXPECT_EQ(first, "Длительное время невозможно разблокировать протокол(32).\n\rОбратитесь к "
                     "администратору системы для устранения возможной неисправности\n\r или "
                     "повторите разблокирование.");
    EXPECT_EQ(second, "Длительное время невозможно удалить блокировку протокола\n\rОбратитесь к "
                      "администратору системы для устранения возможной неисправности\n\r или "
                      "повторите попытку удаления.");
}

} // namespace
