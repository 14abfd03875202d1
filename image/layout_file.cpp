/*
 * Writes a layout to a byte sink as a header with the entry count, one record per rectangle and a
 * closing page record. The rectangle list sets the number of records; kinds and values are looked
 * up by the same index. Fixed-size structures are filled in memory, then compressed and put with
 * their compressed length in front. One success flag in the writer carries through the chained
 * puts and becomes the result.
 */
#include "image/layout_file.h"

#include "image/layout_compressor.h"
#include "image/little_endian.h"

#include <iterator>
#include <string_view>

namespace std32::layout {

namespace {

constexpr std::uint32_t kFileMark = 0xF003;
constexpr std::size_t kCornerCountOffset = 12;
constexpr std::size_t kCornersOffset = 16;
constexpr std::uint16_t kCornerCount = 4;
constexpr std::size_t kPageValueOffset = 292;
constexpr std::string_view kTextType = "TYPE_TEXT";
constexpr std::string_view kImageType = "TYPE_IMAGE";
constexpr std::string_view kPageInfoName = "__PageInfo__";

// Puts values and texts one after another, remembering whether every put succeeded; once one
// has failed, nothing more is put.
class RecordWriter {
  public:
    explicit RecordWriter(ByteSink& sink) : sink_(sink) {}

    RecordWriter& bytes(const void* data, std::size_t size) {
        // The short circuit keeps the sink from being called after a failure, so chained calls
        // need no checks between them.
        ok_ = ok_ && sink_.put(data, size);
        return *this;
    }
    RecordWriter& u32(std::uint32_t value) {
        std::uint8_t word[4];
        putU32(word, value);
        return bytes(word, sizeof word);
    }
    RecordWriter& text(std::string_view name) {
        // The length goes first and no terminator follows: TYPE_TEXT takes 4 + 9 = 13 bytes.
        return u32(static_cast<std::uint32_t>(name.size())).bytes(name.data(), name.size());
    }
    // The compressed structure as its length and its bytes; a failed compression fails the
    // file like a failed write.
    RecordWriter& compressed(const std::uint8_t* data, std::size_t size) {
        if (!ok_)
            return *this;
        CompressedBytes block = compress(data, size);
        if (!block.bytes) {
            ok_ = false;
            return *this;
        }
        return u32(static_cast<std::uint32_t>(block.size)).bytes(block.bytes.get(), block.size);
    }
    bool ok() const { return ok_; }

  private:
    ByteSink& sink_;
    bool ok_ = true;
};

// A null list, or one shorter than the rectangles, reads as 0, so a rectangle without a kind entry
// is written as text.
std::int32_t entryOrZero(const GrowableList<std::int32_t>* list, std::uint32_t i) {
    return list && i < list->count() ? (*list)[i] : 0;
}

} // namespace

BlockStructure blockStructure(const Rect& rectangle) {
    BlockStructure block{};
    putU16(block.data() + kCornerCountOffset, kCornerCount);
    // Four x, y pairs from left-top by way of right-top and right-bottom to left-bottom: eight
    // 32-bit values at offsets 16 to 47.
    const std::int32_t corners[] = {rectangle.left, rectangle.top,   rectangle.right,
                                    rectangle.top,  rectangle.right, rectangle.bottom,
                                    rectangle.left, rectangle.bottom};
    for (std::size_t i = 0; i < std::size(corners); ++i)
        putU32(block.data() + kCornersOffset + 4 * i, static_cast<std::uint32_t>(corners[i]));
    return block;
}

PageInfoStructure pageInfoStructure(std::int32_t pageValue) {
    PageInfoStructure info{};
    putU32(info.data() + kPageValueOffset, static_cast<std::uint32_t>(pageValue));
    return info;
}

bool canBeWritten(const Layout& layout) {
    return layout.rectangles && layout.rectangles->hasBlock() && layout.kinds &&
           layout.kinds->hasBlock();
}

bool writeLayoutFile(const Layout& layout, ByteSink& sink) {
    // Tested before the first put, so a refused layout leaves the sink untouched, while a later
    // failure can leave a partial file in it.
    if (!canBeWritten(layout))
        return false;
    const GrowableList<Rect>& rectangles = *layout.rectangles;
    RecordWriter out(sink);
    out.u32(kFileMark).u32(1).u32(0).u32(rectangles.count());
    for (std::uint32_t i = 0; i < rectangles.count() && out.ok(); ++i) {
        bool isText = entryOrZero(layout.kinds, i) == 0;
        out.u32(static_cast<std::uint32_t>(entryOrZero(layout.values, i)))
            .u32(0)
            .text(isText ? kTextType : kImageType);
        BlockStructure block = blockStructure(rectangles[i]);
        out.compressed(block.data(), block.size()).u32(0);
    }
    PageInfoStructure info = pageInfoStructure(layout.pageValue);
    out.text(kPageInfoName).compressed(info.data(), info.size());
    return out.ok();
}

} // namespace std32::layout
