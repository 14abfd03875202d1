/*
 * Checks that runProcess ends a child sleeping 60 seconds after its 2-second time-out, reports a
 * non-fatal failure, and still returns exit code 1 and the output written so far.
 */
#include "support/suite_folder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(RunProcess, AChildPastItsTimeOutIsEndedAndReported) {
    test::SuiteFolder suite;
    constexpr DWORD kSleepMs = 60000, kTimeoutMs = 2000;
    ULONGLONG started = GetTickCount64();
    test::ProcessResult result;
    EXPECT_NONFATAL_FAILURE(
        result = test::runProcess(suite.hostCommand({"sleep", std::to_string(kSleepMs)}), {},
                                  kTimeoutMs),
        "time-out");
    // Half the sleep, 30 seconds, leaves slack for a slow machine yet proves the child was not
    // waited out.
    EXPECT_LT(GetTickCount64() - started, kSleepMs / 2);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_EQ(result.output.rfind("sleeping", 0), 0u) << "what the child wrote is kept";
}

} // namespace
