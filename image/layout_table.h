// The layout table: rectangles filed under layout names, kept until they are flushed or the
// library is unloaded. Process-wide and unguarded; one thread at a time.
#pragma once

#include "image/layout_list.h"
#include "std32.h"

#include <cstdint>

namespace std32::layout {

// The caller's rectangle, copied unchanged.
using Rect = StdLayoutRect;

constexpr std::size_t kNameCapacity = 68;

// Entry i of each list belongs to the i-th rectangle. A list pointer is null when the list
// object could not be made; the layout then stays in the table without it.
struct Layout {
    char name[kNameCapacity];
    GrowableList<Rect>* rectangles;
    GrowableList<std::int32_t>* kinds; // 0 text region, anything else image region
    GrowableList<std::int32_t>* values;
    std::int32_t pageValue; // twice the page argument of the call that made the layout
};

// Results of writeRect besides the index of the new rectangle; they share its range.
enum WriteRectError : std::int32_t {
    kNoRectangle = 7,
    kNoName = 6,
    kNameTooLong = 1,
    kNoMemory = 2,
};

// Files a rectangle under the layout name, making the layout on first use; returns the
// rectangle's index in its layout or one of the errors.
std::int32_t writeRect(const Rect* rectangle, const char* name, std::int32_t pageArgument,
                       std::int32_t kind, std::int32_t value);
// The layout of that name (it becomes the current layout), or null.
Layout* findLayout(const char* name);
// Releases every layout's lists and empties the table, keeping its block for reuse.
void releaseLayouts();
// Releases the layouts and the table's own block, as at unload.
void releaseLayoutTable();

} // namespace std32::layout
