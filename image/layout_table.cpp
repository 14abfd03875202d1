#include "image/layout_table.h"

#include "core/path.h"
#include "std32.h"

#include <cstring>
#include <new>

namespace std32::layout {

namespace {

struct LayoutTable {
    GrowableList<Layout> layouts;
    // The layout last found or made: most calls name the same layout as the call before.
    Layout* current = nullptr;
};

LayoutTable table;

// A list object in a block of its own, or null when there is no memory for it.
template <class T> GrowableList<T>* newList() {
    void* block = stdMalloc(sizeof(GrowableList<T>));
    return block ? new (block) GrowableList<T>() : nullptr;
}

template <class T> void deleteList(GrowableList<T>*& list) {
    if (!list)
        return;
    list->clear();
    stdFree(list);
    list = nullptr;
}

// Makes whichever of the layout's lists are missing, in the order rectangles, kinds, values.
// Lists left missing by an earlier failure are made here as well, so a layout is never used
// with an absent list.
bool completeLists(Layout& layout) {
    if (!layout.rectangles && !(layout.rectangles = newList<Rect>()))
        return false;
    if (!layout.kinds && !(layout.kinds = newList<std::int32_t>()))
        return false;
    if (!layout.values && !(layout.values = newList<std::int32_t>()))
        return false;
    return true;
}

// Adds a layout to the table (the new element is zeroed by the list's growth) and makes it
// current. Null when the table cannot grow.
Layout* addLayout(const char* name, std::size_t length) {
    Layout* layout = table.layouts.append();
    if (!layout)
        return nullptr;
    // The element may hold a layout released by a flush of all layouts.
    *layout = Layout{};
    std::memcpy(layout->name, name, length + 1);
    table.current = layout;
    return layout;
}

} // namespace

Layout* findLayout(const char* name) {
    if (table.current && std::strcmp(table.current->name, name) == 0)
        return table.current;
    table.current = nullptr;
    for (Layout& layout : table.layouts) {
        if (std::strcmp(layout.name, name) == 0)
            return table.current = &layout;
    }
    return nullptr;
}

namespace {

// The layout of the name, made when there is none; one left incomplete by a failure is
// finished here. A layout whose lists are all there has been made, and its page value belongs
// to the call that made it. Null without memory.
Layout* layoutToWrite(const char* name, std::size_t length, std::int32_t pageArgument) {
    Layout* layout = findLayout(name);
    if (layout && layout->values)
        return layout;
    if (!layout && !(layout = addLayout(name, length)))
        return nullptr;
    if (!completeLists(*layout))
        return nullptr;
    // Doubled in unsigned arithmetic: a huge page argument wraps instead of overflowing.
    layout->pageValue = static_cast<std::int32_t>(2u * static_cast<std::uint32_t>(pageArgument));
    return layout;
}

// The rectangle's index in the layout, or kNoMemory. A rectangle is filed with its kind and
// value or not at all: what was appended before a failing append is taken back, so the lists
// keep one entry per rectangle.
std::int32_t appendRectangle(Layout& layout, const Rect& rectangle, std::int32_t kind,
                             std::int32_t value) {
    std::int32_t index = 0;
    Rect* stored = layout.rectangles->append(&index);
    if (!stored)
        return kNoMemory;
    std::int32_t* storedKind = layout.kinds->append();
    if (!storedKind) {
        layout.rectangles->dropLast();
        return kNoMemory;
    }
    std::int32_t* storedValue = layout.values->append();
    if (!storedValue) {
        layout.kinds->dropLast();
        layout.rectangles->dropLast();
        return kNoMemory;
    }
    *stored = rectangle;
    *storedKind = kind;
    *storedValue = value;
    return index;
}

} // namespace

std::int32_t writeRect(const Rect* rectangle, const char* name, std::int32_t pageArgument,
                       std::int32_t kind, std::int32_t value) {
    if (!rectangle)
        return kNoRectangle;
    if (!name)
        return kNoName;
    // The name becomes a dump file's extension and a key of the dump settings.
    std::size_t length = std::strlen(name);
    if (length >= kNameCapacity || !isPlainNamePart(name))
        return kNameTooLong;
    Layout* layout = layoutToWrite(name, length, pageArgument);
    return layout ? appendRectangle(*layout, *rectangle, kind, value) : kNoMemory;
}

void releaseLayouts() {
    for (Layout& layout : table.layouts) {
        deleteList(layout.rectangles);
        deleteList(layout.kinds);
        deleteList(layout.values);
    }
    table.layouts.forgetElements();
    table.current = nullptr;
}

void releaseLayoutTable() {
    releaseLayouts();
    table.layouts.clear();
}

} // namespace std32::layout
