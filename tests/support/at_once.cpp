/*
 * Runs several host processes and makes them overlap by means of named events. A thread for each
 * run starts the host with its first verbs, a "gate" verb naming two events, and the remaining
 * verbs. Once the arrivals are in, or the wait has timed out, one start event is set for all, and
 * the threads are joined before the results are checked.
 */
#include "support/at_once.h"

#include <gtest/gtest.h>

#include <thread>

namespace test {

std::vector<ProcessResult> runAtOnce(const SuiteFolder& suite, const std::vector<HostRun>& runs) {
    std::string startName = uniqueName("std32-start");
    // Manual reset, so that a single SetEvent releases all waiting processes and also lets a late
    // one through.
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, startName.c_str());
    std::vector<HANDLE> arrivals;
    // Sized before the threads start: each writes only its own element, so no lock is needed.
    std::vector<ProcessResult> results(runs.size());
    std::vector<std::thread> processes;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::string arrivalName = uniqueName("std32-arrived");
        arrivals.push_back(CreateEventA(nullptr, TRUE, FALSE, arrivalName.c_str()));
        std::vector<std::string> verbs = runs[i].beforeStart;
        verbs.insert(verbs.end(), {"gate", arrivalName, startName});
        verbs.insert(verbs.end(), runs[i].afterStart.begin(), runs[i].afterStart.end());
        processes.emplace_back([&suite, &results, i, verbs] { results[i] = suite.run(verbs); });
    }
    DWORD arrived = WaitForMultipleObjects(static_cast<DWORD>(arrivals.size()), arrivals.data(),
                                           TRUE, kProcessTimeoutMs);
    EXPECT_EQ(arrived, WAIT_OBJECT_0) << "not every process reached the start line";
    SetEvent(start);
    for (std::thread& process : processes)
        process.join();
    for (HANDLE arrival : arrivals)
        CloseHandle(arrival);
    CloseHandle(start);
    for (const ProcessResult& result : results)
        EXPECT_EQ(valueOf(result.output, "started"), "1") << result.output;
    return results;
}

} // namespace test
