#include "files/find_results.h"

#include <deque>
#include <memory>
#include <new>

namespace {

// A deque never moves its elements when it grows at the end, so the characters of a string
// already in it stay where they are.
std::unique_ptr<std::deque<std::string>> results;

} // namespace

namespace std32 {

// Runs at load, where no exception may leave: without memory there is no list, and searches
// report failure until a later StdLoad makes one.
void createFindResults() {
    if (results)
        return;
    try {
        results = std::make_unique<std::deque<std::string>>();
    } catch (const std::bad_alloc&) {
    }
}

void destroyFindResults() {
    results.reset();
}

bool findResultsExist() {
    return results != nullptr;
}

void clearFindResults() {
    results->clear();
}

const char* addFindResult(std::string path) {
    return results->emplace_back(std::move(path)).c_str();
}

std::size_t findResultCount() {
    return results->size();
}

} // namespace std32
