// The walk of the host's fault verbs: run n arms a seam of std32_faults.dll so that its n-th
// step fails, runs the scenario's armed part, disarms the seam and runs the check, with nothing
// failing. The walk ends after the first run whose failing step was not reached. Each part
// reports what was wrong, empty when all was as it must be; a line "fault=" is printed for each
// run that went wrong. An exception that leaves the library ends the host instead (the DLL
// unwinds its own frames only), which the test sees.
#pragma once

#include "hosts/host.h"

#include <functional>
#include <string>

namespace fault {

using Step = std::function<std::string()>;

struct Seam {
    // Printed in front of a faulty run's number.
    std::string name;
    // Makes the n-th step fail.
    std::function<void(long n)> arm;
    // Stops the seam: whether the failing step was reached.
    std::function<bool()> disarm;
};

// A seam's disarm through the DLL's disarm export, which tells through its argument whether the
// failing step was reached.
inline std::function<bool()> disarmedBy(long (*disarm)(int* failed)) {
    return [disarm] {
        int failed = 0;
        disarm(&failed);
        return failed != 0;
    };
}

// A check that is told whether the run's failing step was reached: in the last run it was not,
// and the scenario must have done its whole work.
using Check = std::function<std::string(bool reached)>;

// The number of runs: one more than the steps the scenario made.
inline long walk(const Seam& seam, const Step& armed, const Check& check) {
    long runs = 0;
    for (bool reached = true; reached;) {
        ++runs;
        std::string wrong;
        seam.arm(runs);
        try {
            wrong = armed();
        } catch (...) {
            wrong = "an exception left the library";
        }
        reached = seam.disarm();
        if (wrong.empty())
            wrong = check(reached);
        if (!wrong.empty())
            host::print("fault=", seam.name, runs, ": ", wrong);
    }
    return runs;
}

inline long walk(const Seam& seam, const Step& armed, const Step& check) {
    return walk(seam, armed, [&](bool) { return check(); });
}

inline std::string expect(bool holds, const char* what) {
    return holds ? std::string() : what;
}

} // namespace fault
