#include "os/os.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The platform cuts a path that does not fit to the bytes offered and, under Wine as on older
// Windows, leaves it without a terminator. Such a path is a failure, for every caller alike.
TEST(MainModulePath, APathThatFillsTheBufferIsAFailure) {
    char expected[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, expected, MAX_PATH);
    ASSERT_GT(length, 1u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));

    char buffer[MAX_PATH + 1];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(std32::os::mainModulePath(buffer, length + 1), length);
    EXPECT_STREQ(buffer, expected);

    for (std::size_t capacity : {std::size_t{length}, std::size_t{length - 1}, std::size_t{1}}) {
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(std32::os::mainModulePath(buffer, capacity), 0u) << capacity;
        EXPECT_STREQ(buffer, "") << capacity;
    }
    EXPECT_EQ(std32::os::mainModulePath(buffer, 0), 0u);
}

} // namespace
