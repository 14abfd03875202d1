// The property store's lifetime in a program of the suite: StdLoad starts it, StdUnload ends it,
// and a get or set made while there is none starts one.
#include "support/suite_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(PropertyStoreLoad, UseBeforeStdLoadStartsAStoreThatStdLoadReplaces) {
    test::SuiteFolder suite;
    test::ProcessResult run = suite.run({"getprop", "page", "setprop", "page", "early", "getprop",
                                         "page", "load", "getprop", "page", "unload"});
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(test::valueOf(run.output, "property", 1), "");
    EXPECT_EQ(test::valueOf(run.output, "stored"), "1");
    EXPECT_EQ(test::valueOf(run.output, "property", 2), "early");
    EXPECT_EQ(test::valueOf(run.output, "property", 3), "");
}

TEST(PropertyStoreLoad, StdUnloadEndsTheStoreAndTheNextStdLoadStartsEmpty) {
    test::SuiteFolder suite;
    test::ProcessResult run =
        suite.run({"load", "setprop", "page", "loaded", "getprop", "page", "unload", "getprop",
                   "page", "setprop", "page", "between", "load", "getprop", "page", "unload"});
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(test::valueOf(run.output, "property", 1), "loaded");
    EXPECT_EQ(test::valueOf(run.output, "property", 2), "");
    EXPECT_EQ(test::valueOf(run.output, "property", 3), "");
}

} // namespace
