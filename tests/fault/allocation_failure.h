// Walks over every allocation of a scenario: run n makes the n-th allocation fail, whether it
// is a stdMalloc, a stdRealloc or an operator new (which this program replaces), and the walk
// ends after the first run that made no allocation fail.
//
//   for (fault::AllocationWalk walk; walk.next();) {
//       ... set up, allocations count not ...
//       { fault::FailingAllocation failing(walk); ... the scenario ... }
//       ... check, allocations count not ...
//   }
#pragma once

namespace fault {

class AllocationWalk {
  public:
    // True while there is a run to make: the first one, and one after each run in which an
    // allocation failed.
    bool next();
    // The allocation that fails in this run, counted from 1.
    long failing() const { return failing_; }
    // The number of allocations the last run made before it failed, or in all.
    long allocations() const { return allocations_; }

  private:
    friend class FailingAllocation;
    long failing_ = 0;
    long allocations_ = 0;
    bool failed_ = false;
};

// Counts allocations while it lives, and makes the walk's failing one fail.
class FailingAllocation {
  public:
    explicit FailingAllocation(AllocationWalk& walk);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

  private:
    AllocationWalk& walk_;
};

} // namespace fault
