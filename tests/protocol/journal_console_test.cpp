// The link to the journal console, against a real top-level window titled "PrtConsole".
#include "std32.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Only one window on the desktop may carry the console's title at a time.
class SerialPrtConsole : public ::testing::Test {
  protected:
    void SetUp() override { stdPrtStopConsole(); }
    void TearDown() override {
        closeConsole();
        stdPrtStopConsole();
    }
    void openConsole() {
        console_ = CreateWindowA("STATIC", "PrtConsole", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(console_, nullptr);
    }
    void closeConsole() {
        if (console_)
            DestroyWindow(console_);
        console_ = nullptr;
    }
    HWND console_ = nullptr;
};

TEST_F(SerialPrtConsole, StartFindsTheWindowOnceItExists) {
    EXPECT_EQ(stdPrtStartConsole(), 0);
    openConsole();
    EXPECT_EQ(stdPrtStartConsole(), 1);
    EXPECT_EQ(stdPrtStartConsole(), 1);
}

TEST_F(SerialPrtConsole, AWindowOnceFoundIsKeptUntilStop) {
    openConsole();
    EXPECT_EQ(stdPrtStartConsole(), 1);
    closeConsole();
    EXPECT_EQ(stdPrtStartConsole(), 1) << "the closed console's handle is still held";
    stdPrtStopConsole();
    EXPECT_EQ(stdPrtStartConsole(), 0) << "start after stop looks for the window anew";
    stdPrtStopConsole();
    stdPrtStopConsole();
    EXPECT_EQ(stdPrtStartConsole(), 0);
    openConsole();
    EXPECT_EQ(stdPrtStartConsole(), 1);
}

} // namespace
