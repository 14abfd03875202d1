// The suite folder of the walks under Wine: its std32.dll is std32_faults.dll, the library with
// the fault seams, which the host's walk verbs drive.
#pragma once

#include "std32.h"
#include "support/suite_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fault {

class FaultsSuite : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(CopyFileA((test::binaryFolder() + "\\std32_faults.dll").c_str(),
                              (suite_.program() + "\\std32.dll").c_str(), FALSE));
    }

    // Runs the walk and expects the host to end normally with no run gone wrong; its output.
    std::string runWithoutFault(const std::vector<std::string>& verbs) {
        test::ProcessResult run = suite_.run(verbs);
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        EXPECT_EQ(run.output.find("fault="), std::string::npos) << run.output;
        return run.output;
    }

    test::SuiteFolder suite_;
};

// Switches dumps on for the kinds, in std32.ini of the Windows directory, while it lives. Every
// process of the prefix shares that file: the tests that use it run alone ("Serial").
class DumpsOn {
  public:
    explicit DumpsOn(const std::vector<const char*>& kinds) {
        DeleteFileA(test::windowsIni().c_str());
        for (const char* kind : kinds)
            EXPECT_TRUE(stdSetProfileInt(3, "std32.ini", "Dump", kind, 3));
    }
    ~DumpsOn() { DeleteFileA(test::windowsIni().c_str()); }
    DumpsOn(const DumpsOn&) = delete;
    DumpsOn& operator=(const DumpsOn&) = delete;
};

} // namespace fault
