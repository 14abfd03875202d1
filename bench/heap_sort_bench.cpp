// stdQsort against std::make_heap + std::sort_heap, both calling the same comparison function
// through a pointer, on 1 000 000 32-bit integers and on 1 000 000 records of 24 bytes. The
// goal: stdQsort at most 1.25 times as slow.
#include "ratio_reporter.h"
#include "std32.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kCount = 1000000;

// Only key takes part in the comparison; the payload makes each move of an element cost 24 bytes
// instead of 4.
struct Record {
    uint32_t key;
    uint32_t payload[5];
};
static_assert(sizeof(Record) == 24, "records of 24 bytes");

// Gives 1, 0 or -1 without subtracting the values, whose difference can overflow: 2 000 000 000
// minus -2 000 000 000 does not fit in 32 bits.
int compareIntegers(const void* first, const void* second) {
    int32_t a = *static_cast<const int32_t*>(first);
    int32_t b = *static_cast<const int32_t*>(second);
    return (a > b) - (a < b);
}

int compareRecords(const void* first, const void* second) {
    uint32_t a = static_cast<const Record*>(first)->key;
    uint32_t b = static_cast<const Record*>(second)->key;
    return (a > b) - (a < b);
}

// The fixed seed gives the same values in each run of the program, so times from different runs
// can be compared.
std::vector<int32_t> randomIntegers() {
    std::mt19937 random(3);
    std::vector<int32_t> values(kCount);
    for (int32_t& value : values)
        value = static_cast<int32_t>(random());
    return values;
}

std::vector<Record> randomRecords() {
    std::mt19937 random(4);
    std::vector<Record> records(kCount);
    for (Record& record : records) {
        record.key = random();
        for (uint32_t& word : record.payload)
            word = random();
    }
    return records;
}

using Compare = int (*)(const void*, const void*);

// Each iteration sorts a fresh copy made while the clock is paused; without it, a second pass
// would get input that is already sorted. The vector has its full size before the loop, so the
// assignment needs no new memory.
template <class Element>
void sortWithLibrary(benchmark::State& state, const std::vector<Element>& unsorted,
                     Compare compare) {
    std::vector<Element> elements(unsorted.size());
    for (auto _ : state) {
        state.PauseTiming();
        elements = unsorted;
        state.ResumeTiming();
        stdQsort(elements.data(), static_cast<int32_t>(elements.size()), sizeof(Element), compare);
        benchmark::ClobberMemory();
    }
}

// The function read back through a volatile pointer: the optimiser cannot see which one it is,
// so std calls it through the pointer as stdQsort must, and does not inline it.
Compare opaque(Compare compare) {
    // Since slot is volatile, the store and the load must both really happen, and the value loaded
    // counts as unknown.
    static Compare volatile slot;
    slot = compare;
    return slot;
}

template <class Element>
void sortWithStdHeap(benchmark::State& state, const std::vector<Element>& unsorted,
                     Compare compare) {
    std::vector<Element> elements(unsorted.size());
    compare = opaque(compare);
    // The std algorithms want a strict "comes before", so only a negative result counts; equal
    // elements give false both ways round.
    auto less = [compare](const Element& a, const Element& b) { return compare(&a, &b) < 0; };
    for (auto _ : state) {
        state.PauseTiming();
        elements = unsorted;
        state.ResumeTiming();
        // sort_heap requires the heap that make_heap builds, under the same ordering; the two
        // calls together are the complete ascending sort that stdQsort is measured against.
        std::make_heap(elements.begin(), elements.end(), less);
        std::sort_heap(elements.begin(), elements.end(), less);
        benchmark::ClobberMemory();
    }
}

// Built before main starts, so their generation is never timed. Both contenders copy from the same
// constant data.
const std::vector<int32_t> kIntegers = randomIntegers();
const std::vector<Record> kRecords = randomRecords();

// One iteration makes each repetition a single sort, and the reporter keeps the fastest of the 15.
// The capture name becomes part of the benchmark's name, sortWithLibrary/integers, which main must
// spell identically or no ratio is printed.
BENCHMARK_CAPTURE(sortWithLibrary, integers, kIntegers, compareIntegers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);
BENCHMARK_CAPTURE(sortWithStdHeap, integers, kIntegers, compareIntegers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);
BENCHMARK_CAPTURE(sortWithLibrary, records, kRecords, compareRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);
BENCHMARK_CAPTURE(sortWithStdHeap, records, kRecords, compareRecords)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    bench::runInterleaved(argc, argv, reporter);
    // Times are divided here, so smaller is better and false makes 1.25 an upper bound: 120 ms
    // against 100 ms gives 1.20 and meets the goal.
    reporter.printRatio("stdQsort / std heap sort, 32-bit integers", "sortWithLibrary/integers",
                        "sortWithStdHeap/integers", false, 1.25);
    reporter.printRatio("stdQsort / std heap sort, 24-byte records", "sortWithLibrary/records",
                        "sortWithStdHeap/records", false, 1.25);
    benchmark::Shutdown();
    return 0;
}
