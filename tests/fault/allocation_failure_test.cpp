// Every allocation of each scenario made to fail in turn: no exception leaves an exported
// function, each call gives its result for "no memory" or does its whole work, what was there
// before stays, and the state is usable afterwards. Under AddressSanitizer a block lost on any
// of these paths is reported as a leak when the test's process ends.
#include "allocation_failure.h"

#include "config/property_store.h"
#include "dialogs/answers_file.h"
#include "image/layout_compressor.h"
#include "image/layout_decoder.h"
#include "image/layout_file.h"
#include "image/layout_table.h"
#include "protocol/event_types.h"
#include "std32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

namespace answers = std32::answers;
namespace layout = std32::layout;

// Longer than any string keeps without a block of its own.
const std::string kOldValue = "the value stored before, longer than a short string";
// It differs from kOldValue, so reading a property back shows which of two sets took effect.
const std::string kNewValue = "the value stored now, also longer than a short string";

TEST(AllocationFailure, PropertyStoreSetsWholeValuesOrReportsNoMemory) {
    fault::AllocationWalk walk;
    while (walk.next()) {
        // Each run starts from a destroyed store; a value set in an earlier run could otherwise
        // satisfy the checks below.
        std32::destroyPropertyStore();
        int keptOld = 0, keptNew = 0, added = 0;
        const char* missing = nullptr;
        bool escaped = false;
        {
            fault::FailingAllocation failing(walk);
            // The results go into locals and are checked after the block, because assertions and
            // their messages use operator new themselves and would be counted as part of the
            // scenario.
            try {
                keptOld = stdSetProperty("kept", kOldValue.c_str());
                keptNew = stdSetProperty("kept", kNewValue.c_str());
                added = stdSetProperty("added", kNewValue.c_str());
                missing = stdGetProperty("missing");
            } catch (...) {
                escaped = true;
            }
        }
        SCOPED_TRACE("allocation " + std::to_string(walk.failing()) + " failed");
        ASSERT_FALSE(escaped);
        // A failed set must leave the earlier value in place. If the second set fails, keptOld is
        // 1 and keptNew is 0, so the old text is expected; if the first fails and the second
        // succeeds, the new one is.
        EXPECT_EQ(stdGetProperty("kept"), keptNew ? kNewValue : keptOld ? kOldValue : "");
        EXPECT_EQ(stdGetProperty("added"), added ? kNewValue : "");
        // Looking up an unknown name must give an empty string and not null, even in a run where
        // memory ran out.
        ASSERT_NE(missing, nullptr);
        EXPECT_STREQ(missing, "");
        EXPECT_EQ(stdSetProperty("after", "x"), 1);
        EXPECT_STREQ(stdGetProperty("after"), "x");
    }
    // The walk ends on the first run whose allocation is not reached, so failing() is then one
    // more than the number of allocations: above 4 means at least four were made to fail.
    EXPECT_GT(walk.failing(), 4) << "operator new was not reached";
    std32::destroyPropertyStore();
}

// Collects the bytes of a layout file, in room taken beforehand: its own allocations are not
// the writer's.
class ByteCollector : public layout::ByteSink {
  public:
    // Up to 65536 bytes, insert in put needs no new block. A larger file would make the vector
    // grow inside the counted scope, and the walk would then fail the collector's allocation too.
    ByteCollector() { file.reserve(1 << 16); }
    // It reports success each time, so a false result from writeLayoutFile does not come from the
    // sink refusing data.
    bool put(const void* data, std::size_t size) override {
        auto bytes = static_cast<const std::uint8_t*>(data);
        file.insert(file.end(), bytes, bytes + size);
        return true;
    }
    layout_test::Bytes file;
};

// The layout of that name can be filed into and written whole.
void expectUsable(const char* name) {
    StdLayoutRect rectangle = {1, 2, 3, 4};
    std::int32_t index = layout::writeRect(&rectangle, name, 1, 0, 5);
    layout::Layout* filed = layout::findLayout(name);
    ASSERT_NE(filed, nullptr);
    // The new rectangle must be the last one of its layout, however many were filed before: with
    // two already there, index 2 and a count of 3.
    EXPECT_EQ(static_cast<std::uint32_t>(index), filed->rectangles->count() - 1);
    ByteCollector sink;
    ASSERT_TRUE(layout::writeLayoutFile(*filed, sink));
    auto file = layout_test::parseLayoutFile(sink.file);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->header[3], filed->rectangles->count());
}

// The block is taken before counting starts, so the one allocation the walk can reach is the one
// in stdRealloc.
TEST(AllocationFailure, ReallocWithoutMemoryKeepsTheOldBlock) {
    const std::string kContent = "the block's contents";
    fault::AllocationWalk walk;
    while (walk.next()) {
        auto* block = static_cast<char*>(stdMalloc(static_cast<uint32_t>(kContent.size() + 1)));
        ASSERT_NE(block, nullptr);
        std::memcpy(block, kContent.c_str(), kContent.size() + 1);
        void* grown = nullptr;
        {
            fault::FailingAllocation failing(walk);
            grown = stdRealloc(block, 4096);
        }
        // Ownership depends on the outcome. After a failure the old block still belongs to the
        // test and is freed here; after a success only the returned pointer may be read or freed.
        if (walk.failed()) {
            EXPECT_EQ(grown, nullptr);
            EXPECT_EQ(std::string(block), kContent) << "the old block is untouched";
            stdFree(block);
        } else {
            ASSERT_NE(grown, nullptr);
            EXPECT_EQ(std::string(static_cast<char*>(grown)), kContent);
            stdFree(grown);
        }
    }
    // Run 1 fails allocation 1; run 2 waits for an allocation 2 that does not come, so the walk
    // stops with failing() at 2.
    EXPECT_EQ(walk.failing(), 2) << "one allocation, made to fail once";
}

TEST(AllocationFailure, LayoutWriterFilesRectanglesOrReportsNoMemory) {
    const StdLayoutRect rectangle = {10, 20, 30, 40};
    fault::AllocationWalk walk;
    while (walk.next()) {
        layout::releaseLayoutTable();
        // This rectangle is filed uncounted, so "page" exists in each run and findLayout can be
        // dereferenced below even when the second rectangle is refused.
        ASSERT_EQ(layout::writeRect(&rectangle, "page", 1, 0, 7), 0);
        std::int32_t second = 0, first = 0;
        bool written = false;
        ByteCollector sink;
        {
            fault::FailingAllocation failing(walk);
            second = layout::writeRect(&rectangle, "page", 1, 1, 8);
            first = layout::writeRect(&rectangle, "other", 2, 0, 9);
            written = layout::writeLayoutFile(*layout::findLayout("page"), sink);
        }
        SCOPED_TRACE("allocation " + std::to_string(walk.failing()) + " failed");
        EXPECT_TRUE(second == 1 || second == layout::kNoMemory) << second;
        EXPECT_TRUE(first == 0 || first == layout::kNoMemory) << first;
        // The one failing allocation fails one call, and only in a run where it came.
        EXPECT_EQ((second != 1) + (first != 0) + !written, walk.failed() ? 1 : 0);
        // A rectangle reported as not filed is not in the layout; the file holds what was filed.
        const std::vector<std::uint32_t> filedValues =
            second == 1 ? std::vector<std::uint32_t>{7, 8} : std::vector<std::uint32_t>{7};
        EXPECT_EQ(layout::findLayout("page")->rectangles->count(), filedValues.size());
        if (written) {
            auto file = layout_test::parseLayoutFile(sink.file);
            ASSERT_TRUE(file);
            std::vector<std::uint32_t> values;
            for (const layout_test::RectangleRecord& record : file->rectangles)
                values.push_back(record.value);
            EXPECT_EQ(values, filedValues);
        }
        expectUsable("page");
        // When filing into "other" failed above, this call files its first rectangle, which shows
        // that the name can still be used after the failure.
        expectUsable("other");
    }
    EXPECT_GT(walk.failing(), 4) << "stdMalloc and stdRealloc were not reached";
    layout::releaseLayoutTable();
}

TEST(AllocationFailure, CompressionFailsWholeWithoutMemory) {
    const std::vector<std::uint8_t> data(1000, 0);
    for (fault::AllocationWalk walk; walk.next();) {
        layout::CompressedBytes compressed;
        {
            fault::FailingAllocation failing(walk);
            compressed = layout::compress(data.data(), data.size());
        }
        if (compressed.bytes) {
            EXPECT_EQ(layout_test::decompress(compressed.bytes.get(), compressed.size), data);
        } else {
            // Having no result is accepted in run 1 only. When a later allocation fails, and in
            // the last run, compress must still return bytes that unpack to the original data.
            EXPECT_EQ(walk.failing(), 1);
        }
    }
}

std::string answersText() {
    std::string text = "[Dialog Rpt]\n";
    for (int i = 0; i < 20; ++i)
        text += "a key long enough to need a block of its own, number " + std::to_string(i) + "=" +
                std::to_string(512 + i % 8) + "\n";
    return text;
}

TEST(AllocationFailure, AnswersReadKeepWhatWasReadWhenMemoryRunsOut) {
    const std::string text = answersText();
    answers::AnswerMap whole;
    // Read with no allocation failing, this map is the reference for the partial and repeated
    // reads below.
    answers::readAnswers(text, whole);
    for (fault::AllocationWalk walk; walk.next();) {
        answers::AnswerMap read;
        bool ranOut = false, otherException = false;
        {
            fault::FailingAllocation failing(walk);
            try {
                answers::readAnswers(text, read);
            } catch (const std::bad_alloc&) {
                ranOut = true;
            } catch (...) {
                otherException = true;
            }
        }
        SCOPED_TRACE("allocation " + std::to_string(walk.failing()) + " failed");
        EXPECT_FALSE(otherException);
        // Whatever was read before memory ran out must be complete entries: a key with a missing
        // or wrong value fails here, while absent keys are accepted.
        for (const auto& [key, value] : read) {
            ASSERT_EQ(whole.count(key), 1u) << key;
            EXPECT_EQ(whole.at(key), value) << key;
        }
        if (!ranOut) {
            EXPECT_EQ(read, whole);
        }
        // The second read goes into the same, perhaps partly filled, map and must complete it to
        // the full set.
        answers::readAnswers(text, read);
        EXPECT_EQ(read, whole);
    }
}

TEST(AllocationFailure, EventRegistrationRegistersOrLeavesTheTableAsItWas) {
    const char* text = "Document %s read with %d pages, a text too long for a short string";
    for (fault::AllocationWalk walk; walk.next();) {
        std32::EventTypeTable table;
        table.LoadEventTypes("13\t%s of %d\n");
        const std::int32_t last = table.lastEvnNo();
        tagStdPrtEvent event = {text, STD_PRT_TIMESTAMP, 0, 0};
        std::int32_t number = 0;
        bool ranOut = false;
        {
            fault::FailingAllocation failing(walk);
            // Only std::bad_alloc is expected here; another exception leaves the test body and
            // fails the test.
            try {
                number = table.RegisterEventType(&event);
            } catch (const std::bad_alloc&) {
                ranOut = true;
            }
        }
        SCOPED_TRACE("allocation " + std::to_string(walk.failing()) + " failed");
        if (ranOut) {
            // A failed registration must use up no number and must leave the caller's event at the
            // 0 it was given.
            EXPECT_EQ(table.lastEvnNo(), last);
            EXPECT_EQ(event.nEvnNo, 0);
        } else {
            EXPECT_EQ(number, last + 1);
            EXPECT_EQ(table.FindEventType(&event), number);
        }
        tagStdPrtEvent again = {text, STD_PRT_TIMESTAMP, 0, 0};
        // After a failure this registers the text for the first time; after a success the text is
        // already in the table. In both cases the number returned must be the table's last.
        std::int32_t registered = table.RegisterEventType(&again);
        EXPECT_EQ(registered, table.lastEvnNo());
        EXPECT_EQ(table.FindEventType(&again), again.nEvnNo);
    }
}

TEST(AllocationFailure, EventTableLoadsAgainAfterRunningOutOfMemory) {
    const char* file = "13\tDocument %s read\n14\tPage %d of %d\n";
    for (fault::AllocationWalk walk; walk.next();) {
        std32::EventTypeTable table;
        bool ranOut = false;
        {
            fault::FailingAllocation failing(walk);
            try {
                table.LoadEventTypes(file);
            } catch (const std::bad_alloc&) {
                ranOut = true;
            }
        }
        SCOPED_TRACE("allocation " + std::to_string(walk.failing()) + " failed");
        if (!ranOut) {
            EXPECT_EQ(table.loadedRowCount(), 2);
        }
        table.LoadEventTypes(file);
        // Exactly two rows are expected even when the first load stopped partway or had already
        // loaded both, so rows must not add up over loads.
        EXPECT_EQ(table.loadedRowCount(), 2);
        // The template keeps just the conversions, each after a tab: "Page %d of %d" gives
        // "\t%d\t%d".
        EXPECT_EQ(table.row(14).strTemplate, "\t%d\t%d");
    }
}

int byValue(const void* first, const void* second) {
    // The result is negative, zero or positive as the first value is smaller, equal or larger: 5
    // and 3 give 2. The values sorted here are too small for the difference to overflow.
    return *static_cast<const int*>(first) - *static_cast<const int*>(second);
}

TEST(AllocationFailure, HeapSortAllocatesNothing) {
    int values[] = {5, 3, 9, 1, 7, 2, 8};
    fault::AllocationWalk walk;
    // One run is enough: next() sets the failing number to 1, so the very first allocation would
    // fail and be counted.
    ASSERT_TRUE(walk.next());
    {
        fault::FailingAllocation failing(walk);
        stdQsort(values, 7, sizeof(int), byValue);
    }
    EXPECT_EQ(walk.allocations(), 0);
    // No allocation failed in that run, so the walk has no further run to make.
    EXPECT_FALSE(walk.next());
}

} // namespace
