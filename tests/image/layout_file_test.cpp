/*
 * Checks the layout writer by letting it write into memory and parsing the bytes back with the
 * strict test decoder. Layouts are assembled by hand from three parallel lists, so a test can
 * leave the kind or value list shorter than the rectangle list, empty or null. The sink counts the
 * writes and can refuse a chosen one, which shows both that an unfit layout is rejected before
 * anything is written and that writing ends at a failure.
 */
#include "image/layout_file.h"
#include "layout_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace layout = std32::layout;
using layout_test::Bytes;

class MemorySink final : public layout::ByteSink {
  public:
    // Fails the put with that number (counted from 0); -1 never fails.
    explicit MemorySink(int failingPut = -1) : failingPut_(failingPut) {}
    bool put(const void* data, std::size_t size) override {
        ++puts;
        // Tested before this put can set failed, so the refused put itself is not counted, just
        // those after it.
        if (failed)
            ++putsAfterFailure;
        // puts has already been raised, so puts - 1 is this put's number from 0; a failingPut_ of
        // -1 never matches.
        if (puts - 1 == failingPut_) {
            failed = true;
            return false;
        }
        bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(data),
                     static_cast<const std::uint8_t*>(data) + size);
        return true;
    }

    Bytes bytes;
    int puts = 0;
    bool failed = false;
    int putsAfterFailure = 0;

  private:
    int failingPut_;
};

// A layout built by hand, so that its lists can be made uneven.
struct HandLayout {
    layout::GrowableList<StdLayoutRect> rectangles;
    layout::GrowableList<std::int32_t> kinds;
    layout::GrowableList<std::int32_t> values;
    // Points at the lists in the same object, so a copied HandLayout would still refer to the
    // original's lists.
    layout::Layout layout{"page", &rectangles, &kinds, &values, 0};

    ~HandLayout() {
        rectangles.clear();
        kinds.clear();
        values.clear();
    }
    void add(StdLayoutRect rect, std::int32_t kind, std::int32_t value) {
        *rectangles.append() = rect;
        *kinds.append() = kind;
        *values.append() = value;
    }
};

TEST(LayoutFile, HoldsHeaderRectangleRecordsAndPageInfo) {
    HandLayout hand;
    hand.add({10, 20, 30, 40}, 0, 5);
    hand.add({-1, -32768, 32767, 0}, 3, -2);
    hand.layout.pageValue = 14;
    MemorySink sink;
    ASSERT_TRUE(layout::writeLayoutFile(hand.layout, sink));

    auto file = layout_test::parseLayoutFile(sink.bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->header[0], 0xF003u);
    EXPECT_EQ(file->header[1], 1u);
    EXPECT_EQ(file->header[2], 0u);
    EXPECT_EQ(file->header[3], 2u);
    ASSERT_EQ(file->rectangles.size(), 2u);

    const layout_test::RectangleRecord& text = file->rectangles[0];
    EXPECT_EQ(text.value, 5u);
    EXPECT_EQ(text.typeName, "TYPE_TEXT");
    layout::BlockStructure expected = layout::blockStructure({10, 20, 30, 40});
    EXPECT_EQ(text.block, Bytes(expected.begin(), expected.end()));

    const layout_test::RectangleRecord& image = file->rectangles[1];
    // The decoder reads the value as unsigned, so -2 shows as 0xFFFFFFFE. The name below shows
    // that kind 3 is written as an image.
    EXPECT_EQ(image.value, 0xFFFFFFFEu);
    EXPECT_EQ(image.typeName, "TYPE_IMAGE");
    for (const auto& record : file->rectangles) {
        EXPECT_EQ(record.zeroAfterValue, 0u);
        EXPECT_EQ(record.zeroAtEnd, 0u);
    }

    EXPECT_EQ(file->pageInfoName, "__PageInfo__");
    ASSERT_EQ(file->pageInfo.size(), layout::kPageInfoSize);
    EXPECT_EQ(layout_test::int32At(file->pageInfo, 292), 14);
}

TEST(LayoutFile, BlockStructureHasTheFourCornersSignExtended) {
    layout::BlockStructure block = layout::blockStructure({-1, -32768, 32767, 0});
    Bytes bytes(block.begin(), block.end());
    EXPECT_EQ(bytes[12], 4);
    EXPECT_EQ(bytes[13], 0);
    // The x and y of the corners in turn: left top, right top, right bottom, left bottom. Without
    // sign extension the 16-bit -1 would come out as 65535.
    const std::int32_t corners[] = {-1, -32768, 32767, -32768, 32767, 0, -1, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(layout_test::int32At(bytes, 16 + 4 * i), corners[i]) << "corner word " << i;
    // The eight corner words take 32 bytes from offset 16, so the rest starts at 48.
    Bytes rest(bytes.begin() + 48, bytes.end());
    EXPECT_EQ(rest, Bytes(rest.size(), 0));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), Bytes(12, 0));
}

TEST(LayoutFile, StopsAtTheFirstFailedWrite) {
    HandLayout hand;
    hand.add({10, 20, 30, 40}, 0, 5);
    hand.add({1, 2, 3, 4}, 1, 6);
    MemorySink counting;
    ASSERT_TRUE(layout::writeLayoutFile(hand.layout, counting));
    // The unhindered run above gives the number of puts; the same layout is then written once for
    // each of them, refused at put 0, 1 and so on.
    for (int failing = 0; failing < counting.puts; ++failing) {
        MemorySink sink(failing);
        EXPECT_FALSE(layout::writeLayoutFile(hand.layout, sink)) << "failing put " << failing;
        EXPECT_EQ(sink.putsAfterFailure, 0) << "failing put " << failing;
    }
}

TEST(LayoutFile, LayoutWithoutRectangleOrKindBlockIsNotWritten) {
    HandLayout empty;
    MemorySink sink;
    EXPECT_FALSE(layout::canBeWritten(empty.layout));
    EXPECT_FALSE(layout::writeLayoutFile(empty.layout, sink));
    EXPECT_EQ(sink.puts, 0);

    HandLayout withoutKinds;
    *withoutKinds.rectangles.append() = {1, 2, 3, 4};
    // Here the rectangle list has a block and the kind list has none; below, the kind list is
    // missing altogether.
    EXPECT_FALSE(layout::canBeWritten(withoutKinds.layout));
    withoutKinds.layout.kinds = nullptr;
    EXPECT_FALSE(layout::canBeWritten(withoutKinds.layout));
}

TEST(LayoutFile, ShorterKindAndValueListsAreReadAsZero) {
    HandLayout hand;
    hand.add({1, 2, 3, 4}, 1, 9);
    *hand.rectangles.append() = {5, 6, 7, 8};
    MemorySink sink;
    ASSERT_TRUE(layout::writeLayoutFile(hand.layout, sink));
    auto file = layout_test::parseLayoutFile(sink.bytes);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->rectangles.size(), 2u);
    EXPECT_EQ(file->rectangles[0].typeName, "TYPE_IMAGE");
    EXPECT_EQ(file->rectangles[1].typeName, "TYPE_TEXT");
    EXPECT_EQ(file->rectangles[1].value, 0u);

    // Unlike a null kind list, a null value list does not stop the writing.
    hand.layout.values = nullptr;
    MemorySink withoutValues;
    EXPECT_TRUE(layout::writeLayoutFile(hand.layout, withoutValues));
}

} // namespace
