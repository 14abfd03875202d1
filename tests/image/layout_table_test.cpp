#include "image/layout_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace layout = std32::layout;

class LayoutTable : public ::testing::Test {
  protected:
    void SetUp() override { layout::releaseLayouts(); }
    void TearDown() override { layout::releaseLayoutTable(); }

    const StdLayoutRect rect{10, 20, 30, 40};
};

TEST_F(LayoutTable, IndicesCountFromZeroPerLayout) {
    EXPECT_EQ(layout::writeRect(&rect, "page", 1, 0, 0), 0);
    EXPECT_EQ(layout::writeRect(&rect, "page", 1, 0, 0), 1);
    EXPECT_EQ(layout::writeRect(&rect, "other", 1, 0, 0), 0);
    EXPECT_EQ(layout::writeRect(&rect, "page", 1, 0, 0), 2);
    EXPECT_EQ(layout::writeRect(&rect, "Page", 1, 0, 0), 0) << "names are case-sensitive";
    EXPECT_EQ(layout::writeRect(&rect, "other", 1, 0, 0), 1);
}

TEST_F(LayoutTable, ArgumentsAreCheckedInOrder) {
    const std::string longest(67, 'n'), tooLong(68, 'n');
    struct Case {
        const char* what;
        const StdLayoutRect* rectangle;
        const char* name;
        std::int32_t result;
    } cases[] = {
        {"null rectangle and null name", nullptr, nullptr, 7},
        {"null rectangle", nullptr, "page", 7},
        {"null name", &rect, nullptr, 6},
        {"68 characters", &rect, tooLong.c_str(), 1},
        {"67 characters", &rect, longest.c_str(), 0},
        {"empty name", &rect, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout::writeRect(c.rectangle, c.name, 1, 0, 0), c.result) << c.what;
    ASSERT_NE(layout::findLayout(longest.c_str()), nullptr);
    EXPECT_EQ(layout::findLayout(tooLong.c_str()), nullptr);
    EXPECT_EQ(layout::findLayout("page"), nullptr) << "a refused rectangle makes no layout";
}

TEST_F(LayoutTable, KeepsEachRectangleWithItsKindAndValue) {
    const StdLayoutRect second{-5, -6, 7, 8};
    layout::writeRect(&rect, "page", 3, 0, 100);
    layout::writeRect(&second, "page", 9, 1, -100);
    const layout::Layout* page = layout::findLayout("page");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rectangles->count(), 2u);
    EXPECT_EQ((*page->rectangles)[1].left, -5);
    EXPECT_EQ((*page->rectangles)[1].bottom, 8);
    EXPECT_EQ((*page->kinds)[0], 0);
    EXPECT_EQ((*page->kinds)[1], 1);
    EXPECT_EQ((*page->values)[1], -100);
    // 2 * 3 gives 6; the 9 passed by the second call has no effect.
    EXPECT_EQ(page->pageValue, 6) << "twice the page argument of the call that made the layout";
}

TEST_F(LayoutTable, ReleasingAllLayoutsStartsNamesAfresh) {
    for (const char* name : {"a", "b", "c"})
        layout::writeRect(&rect, name, 1, 0, 0);
    // Gives "b" a second rectangle, so that the count of 1 after the release shows the old ones
    // are gone.
    layout::writeRect(&rect, "b", 1, 0, 0);
    layout::releaseLayouts();
    EXPECT_EQ(layout::findLayout("b"), nullptr);
    EXPECT_EQ(layout::writeRect(&rect, "b", 5, 0, 0), 0);
    const layout::Layout* b = layout::findLayout("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rectangles->count(), 1u);
    EXPECT_EQ(b->pageValue, 10);
    EXPECT_EQ(layout::findLayout("a"), nullptr);
}

TEST_F(LayoutTable, ManyLayoutsSurviveTheTableGrowing) {
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(layout::writeRect(&rect, std::to_string(i).c_str(), i, 0, i), 0);
    // Looks the names up after the last write, so an entry lost or mixed up while the table grew
    // shows as null or as a wrong number.
    for (int i = 99; i >= 0; --i) {
        const layout::Layout* found = layout::findLayout(std::to_string(i).c_str());
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->pageValue, 2 * i);
        EXPECT_EQ((*found->values)[0], i);
    }
}

TEST(LayoutList, GrowsByDoublingWithZeroedRoomAndClearsToNothing) {
    layout::GrowableList<std::int32_t> list;
    // The capacity after each append: the third append outgrows 2 and gets 4, the fourth still
    // fits, the fifth gets 8.
    std::uint32_t capacities[5] = {};
    for (std::int32_t i = 0; i < 5; ++i) {
        std::int32_t index = -1;
        std::int32_t* element = list.append(&index);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(index, i);
        // Earlier elements hold 7 by now, so a zero here shows that the room beyond them was
        // cleared, including index 3, which came with the growth for index 2.
        EXPECT_EQ(*element, 0) << "new room is zero-filled";
        *element = 7;
        capacities[i] = list.capacity();
    }
    EXPECT_EQ(std::vector<std::uint32_t>(capacities, capacities + 5),
              (std::vector<std::uint32_t>{1, 2, 4, 4, 8}));
    list.clear();
    EXPECT_FALSE(list.hasBlock());
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
}

} // namespace
