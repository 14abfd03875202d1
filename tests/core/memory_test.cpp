/*
 * Checks the exported memory functions: releasing, growing and copying blocks, with null pointers
 * and a count of zero as the edge cases.
 */
#include "std32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MemoryBlocks, FreeXReleasesOnceAndLeavesTheVariableNull) {
    void* block = stdMalloc(16);
    ASSERT_NE(block, nullptr);
    stdFreeX(&block);
    EXPECT_EQ(block, nullptr);
    // The first call set the variable to null, so this one has nothing to release twice.
    stdFreeX(&block);
    EXPECT_EQ(block, nullptr);
    stdFree(nullptr);
}

TEST(MemoryBlocks, ReallocOfNullAllocatesAndGrowingKeepsTheContents) {
    auto* block = static_cast<char*>(stdRealloc(nullptr, 4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abc", 4);
    // Growing may move the block, so the old pointer must not be used afterwards. The copied 4
    // bytes include the final null.
    block = static_cast<char*>(stdRealloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc");
    stdFree(block);
}

TEST(MemoryBlocks, MemcpyCopiesExactlyTheCount) {
    char destination[10];
    // The dashes show which bytes a copy left alone: after a count of 7, three remain.
    std::memset(destination, '-', sizeof destination);
    stdMemcpy(destination, "abcdefghij", 0);
    EXPECT_EQ(destination[0], '-');
    stdMemcpy(destination, "abcdefghij", 7);
    EXPECT_EQ(std::string(destination, 10), "abcdefg---");
}

} // namespace
