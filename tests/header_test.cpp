#include "std32.h"

#include <gtest/gtest.h>

#include <string>

extern "C" int std32HeaderSizeOfEventInC(void);

namespace {

// The header's own layout check stops a build whose StdErrorInfo or StdLayoutRect differs, in C
// and in C++ alike, and one whose tagStdPrtEvent differs on Windows; the native build has only
// this check of the event description.
TEST(PublicHeader, CompilesAsCWithTheSameRecordLayout) {
    // The event description grows with its text pointer on 64-bit targets.
    EXPECT_EQ(std32HeaderSizeOfEventInC(), static_cast<int>(sizeof(tagStdPrtEvent)));
    EXPECT_EQ(sizeof(tagStdPrtEvent), sizeof(void*) == 8 ? 24u : 16u);
}

TEST(PublicHeader, VersionIsTheProjectsInEveryForm) {
    EXPECT_STREQ(STD32_VERSION_STRING, STD32_PROJECT_VERSION);
    // Joins the three numbers with dots, so 1, 2 and 3 must give "1.2.3".
    EXPECT_EQ(std::to_string(STD32_VERSION_MAJOR) + "." + std::to_string(STD32_VERSION_MINOR) +
                  "." + std::to_string(STD32_VERSION_PATCH),
              STD32_VERSION_STRING);
}

} // namespace
