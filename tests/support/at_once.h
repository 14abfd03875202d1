// Host programs run at the same moment: each runs its first verbs, then waits at a start line
// until all of them are there, and runs the rest from the same instant, so that what they do
// after it overlaps as far as the machine lets it. Decided by events, never by sleeping.
#pragma once

#include "support/suite_folder.h"

#include <string>
#include <vector>

namespace test {

struct HostRun {
    std::vector<std::string> beforeStart;
    std::vector<std::string> afterStart;
};

// Runs the host of the suite folder once per run, all at once, and gives their results in the
// same order. A process that does not reach the start line fails the test; the others are
// started anyway, so that none is left waiting.
std::vector<ProcessResult> runAtOnce(const SuiteFolder& suite, const std::vector<HostRun>& runs);

} // namespace test
