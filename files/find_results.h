// The process-wide list of file-search results: made at load and by StdLoad, destroyed by
// StdUnload and at unload. Its strings stay where they are while the list grows, so pointers to
// them stay valid until the list is emptied or destroyed.
#pragma once

#include <cstddef>
#include <string>

namespace std32 {

// Makes the list when there is none.
void createFindResults();
// Releases every string and the list itself.
void destroyFindResults();

bool findResultsExist();
// Releases the strings of the previous search; the list must exist.
void clearFindResults();
// Appends a path to the existing list and returns the list's copy of it. Throws
// std::bad_alloc when memory runs out.
const char* addFindResult(std::string path);
std::size_t findResultCount();

} // namespace std32
