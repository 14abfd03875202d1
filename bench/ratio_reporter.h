// The console report of Google Benchmark, plus the ratio of two benchmarks' times printed at the
// end, which is what each of these programs is about.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Keeps the fastest repetition of each benchmark, under its name without the iteration and
    // repetition counts: on a shared machine the fastest is the one least disturbed by others.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            benchmark::BenchmarkName name = run.run_name;
            name.iterations.clear();
            name.repetitions.clear();
            auto known = times_.find(name.str());
            if (known == times_.end() || run.GetAdjustedRealTime() < known->second)
                times_[name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints the time of numerator divided by that of denominator, with the goal that the ratio
    // be at least (or at most) the bound; nothing when either did not run.
    void printRatio(const char* what, const std::string& numerator, const std::string& denominator,
                    bool atLeast, double bound) {
        double top = times_[numerator];
        double bottom = times_[denominator];
        if (top <= 0 || bottom <= 0)
            return;
        double ratio = top / bottom;
        bool met = atLeast ? ratio >= bound : ratio <= bound;
        std::printf("%s: %.2f (goal: at %s %.2f)%s\n", what, ratio, atLeast ? "least" : "most",
                    bound, met ? "" : "  GOAL MISSED");
    }

    ~RatioReporter() override {
#ifndef __OPTIMIZE__
        std::printf("unoptimised build: judge the ratios in a Release build\n");
#endif
    }

  private:
    std::map<std::string, double> times_;
};

// Runs the benchmarks with their repetitions interleaved at random: on a shared machine a
// disturbance from other work then spreads over all of them instead of falling on one.
// Flags on the command line come later and win.
inline void runInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace bench
