// stdQsort against std::make_heap + std::sort_heap, both calling the same comparison function
// through a pointer: on 1 000 000 32-bit integers and on 1 000 000 records of 24 bytes, with
// the goal that stdQsort be at most 1.25 times as slow; and, for information, on 200 000 file
// names compared with strcmp, where the comparison's cost outweighs the sort's own work.
#include "contest.h"
#include "std32.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 1000000;
constexpr int kNameCount = 200000;

// Only key takes part in the comparison; the payload makes each move of an element cost 24 bytes
// instead of 4.
struct Record {
    uint32_t key;
    uint32_t payload[5];
};
static_assert(sizeof(Record) == 24, "records of 24 bytes");

int STD32_CALL compareIntegers(const void* first, const void* second) {
    int32_t a = *static_cast<const int32_t*>(first);
    int32_t b = *static_cast<const int32_t*>(second);
    return (a > b) - (a < b);
}

int STD32_CALL compareRecords(const void* first, const void* second) {
    uint32_t a = static_cast<const Record*>(first)->key;
    uint32_t b = static_cast<const Record*>(second)->key;
    return (a > b) - (a < b);
}

int STD32_CALL compareNames(const void* first, const void* second) {
    return std::strcmp(*static_cast<const char* const*>(first),
                       *static_cast<const char* const*>(second));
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

// Paths of scanned pages as a program lists them: long shared prefixes, so that strcmp reads
// well into each name before it decides.
std::vector<std::string> fileNames() {
    std::mt19937 random(6);
    std::vector<std::string> names(kNameCount);
    for (std::string& name : names)
        name = "D:\\SCAN\\ARCHIVE\\2003\\batch" + std::to_string(random() % 40) + "\\document" +
               std::to_string(random() % 1000) + "\\page" + std::to_string(random() % 100000) +
               ".tif";
    return names;
}

using Compare = int(STD32_CALL*)(const void*, const void*);

// The function read back through a volatile pointer: the optimiser cannot see which one it is,
// so std calls it through the pointer as stdQsort must, and does not inline it.
Compare opaque(Compare compare) {
    // Since slot is volatile, the store and the load must both really happen, and the value loaded
    // counts as unknown.
    static Compare volatile slot;
    slot = compare;
    return slot;
}

template <class Element> void sortWithLibrary(std::vector<Element>& elements, Compare compare) {
    stdQsort(elements.data(), static_cast<int32_t>(elements.size()), sizeof(Element), compare);
}

template <class Element> void sortWithStdHeap(std::vector<Element>& elements, Compare compare) {
    compare = opaque(compare);
    auto less = [compare](const Element& a, const Element& b) { return compare(&a, &b) < 0; };
    std::make_heap(elements.begin(), elements.end(), less);
    std::sort_heap(elements.begin(), elements.end(), less);
}

// Both sorts order the elements alike; equal elements may end in another order, so what is
// compared is each position's element up to the comparison.
template <class Element>
void race(int rounds, const char* what, const std::vector<Element>& unsorted, Compare compare,
          bench::Goal goal, double bound) {
    std::vector<Element> mine = unsorted, theirs = unsorted;
    sortWithLibrary(mine, compare);
    sortWithStdHeap(theirs, compare);
    bool same =
        std::equal(mine.begin(), mine.end(), theirs.begin(),
                   [compare](const Element& a, const Element& b) { return compare(&a, &b) == 0; });
    bench::requireSame(same, what);
    bench::Contest contest("heap_sort", rounds, 3);
    int library = contest.add(
        "stdQsort", [&] { sortWithLibrary(mine, compare); }, [&] { mine = unsorted; });
    int peer = contest.add(
        "std heap", [&] { sortWithStdHeap(theirs, compare); }, [&] { theirs = unsorted; });
    contest.run();
    contest.report(what, library, peer, goal, bound);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = bench::roundsFrom(argc, argv);
    race(rounds, "stdQsort / std heap sort, 32-bit integers", randomIntegers(), compareIntegers,
         bench::Goal::atMost, 1.25);
    race(rounds, "stdQsort / std heap sort, 24-byte records", randomRecords(), compareRecords,
         bench::Goal::atMost, 1.25);
    std::vector<std::string> names = fileNames();
    std::vector<const char*> pointers;
    for (const std::string& name : names)
        pointers.push_back(name.c_str());
    race(rounds, "stdQsort / std heap sort, file names with strcmp", pointers, compareNames,
         bench::Goal::none, 0);
    return 0;
}
