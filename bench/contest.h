// Times contenders against each other in one process, natively and under Wine alike. A round
// runs every contender in turn, several samples each, the order turning at every sample, and
// keeps each contender's fastest sample: on a shared machine a disturbance then falls on all of
// them alike, and the fastest sample is the one least disturbed. A ratio is taken per round; its
// median over the rounds is the result, printed with the lowest and the highest round, and as
// one tab-separated line starting with "ratio" that scripts/bench.sh gathers into its table.
// Written here rather than taken from Google Benchmark: the same programs run natively and as
// Windows programs under Wine, for which Debian has no build of it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

enum class Goal { atLeast, atMost, none };

// What a round keeps of a contender's samples: the fastest, or their sum when the samples are
// the parts of one whole piece of work (records written in turns).
enum class Keep { fastest, total };

// Stops the program when the two sides of a comparison do not give the same result: a ratio
// of two different computations says nothing.
inline void requireSame(bool same, const char* what) {
    if (same)
        return;
    std::printf("different results: %s\n", what);
    std::exit(2);
}

// --rounds N on the command line, at least 3; 5 when not given.
inline int roundsFrom(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0)
            return std::max(3, std::atoi(argv[i + 1]));
    return 5;
}

class Contest {
  public:
    // program names the benchmark in the table; each sample lasts about sampleSeconds.
    Contest(const char* program, int rounds, int samplesPerRound = 7, double sampleSeconds = 0.004,
            Keep keep = Keep::fastest)
        : program_(program), rounds_(rounds), samplesPerRound_(samplesPerRound),
          sampleSeconds_(sampleSeconds), keep_(keep) {}

    // A contender: work is timed; prepare, when given, runs untimed before each work.
    int add(std::string name, std::function<void()> work, std::function<void()> prepare = {}) {
        contenders_.push_back({std::move(name), std::move(work), std::move(prepare), 1, {}});
        return static_cast<int>(contenders_.size()) - 1;
    }

    void run() {
        if (sampleSeconds_ > 0)
            for (Contender& contender : contenders_)
                calibrate(contender);
        for (int round = 0; round < rounds_; ++round) {
            std::vector<double> kept(contenders_.size(), keep_ == Keep::total ? 0 : 1e300);
            for (int sample = 0; sample < samplesPerRound_; ++sample) {
                for (std::size_t turn = 0; turn < contenders_.size(); ++turn) {
                    std::size_t index = (turn + sample) % contenders_.size();
                    double seconds = secondsPerWork(contenders_[index]);
                    kept[index] = keep_ == Keep::total ? kept[index] + seconds
                                                       : std::min(kept[index], seconds);
                }
            }
            for (std::size_t index = 0; index < contenders_.size(); ++index)
                contenders_[index].roundSeconds.push_back(kept[index]);
        }
    }

    // The median time of one work of the contender (of a round's works for Keep::total), in
    // seconds.
    double seconds(int contender) const { return median(contenders_[contender].roundSeconds); }

    // Prints the time of numerator over that of denominator. everyRound judges the goal by the
    // worst round instead of the median.
    void report(const char* what, int numerator, int denominator, Goal goal, double bound = 0,
                bool everyRound = false) const {
        std::vector<double> ratios;
        for (int round = 0; round < rounds_; ++round)
            ratios.push_back(contenders_[numerator].roundSeconds[round] /
                             contenders_[denominator].roundSeconds[round]);
        double middle = median(ratios);
        double lowest = *std::min_element(ratios.begin(), ratios.end());
        double highest = *std::max_element(ratios.begin(), ratios.end());
        double judged = middle;
        if (everyRound)
            judged = goal == Goal::atLeast ? lowest : highest;
        bool held =
            goal == Goal::none || (goal == Goal::atLeast ? judged >= bound : judged <= bound);
        const char* relation = goal == Goal::atLeast ? ">=" : goal == Goal::atMost ? "<=" : "";
        std::string goalText =
            goal == Goal::none ? "info"
                               : relation + formatted(bound) + (everyRound ? " every round" : "");
        std::printf("%s: %.2f (rounds %.2f-%.2f; goal %s)%s\n", what, middle, lowest, highest,
                    goalText.c_str(), held ? "" : "  GOAL MISSED");
        std::printf("ratio\t%s\t%s\t%.2f\t%.2f-%.2f\t%s\t%s\n", program_, what, middle, lowest,
                    highest, goalText.c_str(),
                    goal == Goal::none ? "-"
                    : held             ? "yes"
                                       : "NO");
        std::fflush(stdout);
    }

  private:
    struct Contender {
        std::string name;
        std::function<void()> work;
        std::function<void()> prepare;
        long repeats; // works per sample
        std::vector<double> roundSeconds;
    };

    static double median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        std::size_t half = values.size() / 2;
        return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
    }

    static std::string formatted(double bound) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", bound);
        return text;
    }

    // Enough works per sample to fill sampleSeconds, so that the clock's grain does not count.
    void calibrate(Contender& contender) {
        contender.repeats = 1;
        double once = secondsPerWork(contender);
        if (once < sampleSeconds_)
            contender.repeats = static_cast<long>(sampleSeconds_ / std::max(once, 1e-9)) + 1;
    }

    static double secondsPerWork(const Contender& contender) {
        double total = 0;
        if (contender.prepare) {
            for (long i = 0; i < contender.repeats; ++i) {
                contender.prepare();
                total += timed(contender.work);
            }
        } else {
            total = timed([&] {
                for (long i = 0; i < contender.repeats; ++i)
                    contender.work();
            });
        }
        return total / static_cast<double>(contender.repeats);
    }

    static double timed(const std::function<void()>& work) {
        Clock::time_point start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    const char* program_;
    int rounds_;
    int samplesPerRound_;
    double sampleSeconds_;
    Keep keep_;
    std::vector<Contender> contenders_;
};

// Keeps the optimiser from dropping a computation whose result is not used otherwise.
template <class T> inline void keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

} // namespace bench
