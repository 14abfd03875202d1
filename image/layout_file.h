// The layout dump file, all integers little-endian:
//   header:       u32 0xF003, u32 1, u32 0, u32 n (the number of rectangles);
//   n records:    u32 value, u32 0, u32 length and the type name ("TYPE_TEXT" for kind 0,
//                 "TYPE_IMAGE" for any other kind), u32 c and the compressed 12028-byte block
//                 structure, u32 0;
//   page record:  u32 12, "__PageInfo__", u32 c and the compressed 312-byte page-information
//                 structure.
#pragma once

#include "image/layout_table.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace std32::layout {

constexpr std::size_t kBlockStructureSize = 12028;
constexpr std::size_t kPageInfoSize = 312;

using BlockStructure = std::array<std::uint8_t, kBlockStructureSize>;
using PageInfoStructure = std::array<std::uint8_t, kPageInfoSize>;

// The block structure of a rectangle: the corner count 4 and the four corners (left, top),
// (right, top), (right, bottom), (left, bottom) as sign-extended 32-bit values; all else 0.
BlockStructure blockStructure(const Rect& rectangle);
// All zero but the page value at offset 292.
PageInfoStructure pageInfoStructure(std::int32_t pageValue);

// Where the file's bytes go; put reports whether the bytes were written.
class ByteSink {
  public:
    virtual bool put(const void* data, std::size_t size) = 0;

  protected:
    ~ByteSink() = default;
};

// A layout can be written only when its rectangles and kinds have blocks; otherwise no file
// is to be made.
bool canBeWritten(const Layout& layout);
// Puts the whole file into sink, stopping at the first failed put or compression; true when
// everything was put. A rectangle without a kind or value (a list left shorter by a failed
// append) is written with 0 for it.
bool writeLayoutFile(const Layout& layout, ByteSink& sink);

} // namespace std32::layout
