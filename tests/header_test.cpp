#include "std32.h"

#include <gtest/gtest.h>

extern "C" int std32HeaderSizeOfErrorInfoInC(void);

namespace {

TEST(PublicHeader, CompilesAsCWithTheSameRecordLayout) {
    EXPECT_EQ(std32HeaderSizeOfErrorInfoInC(), 268);
    EXPECT_EQ(sizeof(StdErrorInfo), 268u);
}

} // namespace
