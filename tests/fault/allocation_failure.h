// Walks over every allocation of a scenario: run n makes the n-th allocation fail, whether it
// is a stdMalloc, a stdRealloc or an operator new (allocation_counter.h), and the walk ends
// after the first run that made no allocation fail.
//
//   fault::AllocationWalk walk;
//   while (walk.next()) {
//       ... set up, allocations count not ...
//       { fault::FailingAllocation failing(walk); ... the scenario ... }
//       ... check, allocations count not ...
//   }
#pragma once

#include "allocation_counter.h"

#include <cstdlib>

namespace fault {

class AllocationWalk {
  public:
    // True while there is a run to make: the first one, and one after each run in which an
    // allocation failed.
    bool next() {
        if (failing_ > 0 && !failed_)
            return false;
        // Every scenario of the tests has fewer allocations; more means the walk never ends.
        if (++failing_ > kLongestWalk)
            std::abort();
        return true;
    }
    // The allocation that fails in this run, counted from 1.
    long failing() const { return failing_; }
    // The number of allocations the last run made.
    long allocations() const { return allocations_; }
    // Whether the failing allocation came in the last run.
    bool failed() const { return failed_; }

  private:
    friend class FailingAllocation;
    static constexpr long kLongestWalk = 100000;
    long failing_ = 0;
    long allocations_ = 0;
    bool failed_ = false;
};

// Counts allocations while it lives, and makes the walk's failing one fail.
class FailingAllocation {
  public:
    explicit FailingAllocation(AllocationWalk& walk) : walk_(walk) { stdFaultArm(walk.failing()); }
    ~FailingAllocation() {
        int failed = 0;
        walk_.allocations_ = stdFaultDisarm(&failed);
        walk_.failed_ = failed != 0;
    }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

  private:
    AllocationWalk& walk_;
};

} // namespace fault
