// Host verbs that walk every allocation of a scenario inside the library: run n makes the n-th
// allocation fail, through the counter that std32_faults.dll exports (allocation_counter.h).
// A run is followed, with nothing failing, by a check that the library still works. Prints
// "runs=" and the number of runs, and a line "fault=" for each run that went wrong: a result
// the header does not give, or a library that no longer works (host_walk.h).
#include "fault/allocation_counter.h"
#include "fault/host_walk.h"
#include "image/layout_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using fault::expect;
using fault::Step;
using host::Args;
using host::print;

// The allocation counter of the walk's run, which can tell between the calls of a scenario
// whether the failing allocation has come yet: the count stops for the look and goes on where
// it was, so the failing allocation stays the same.
class AllocationProbe {
  public:
    void arm(long failing) {
        failing_ = failing;
        HOST_EXPORT(stdFaultArm)(failing);
    }
    bool failedYet() {
        int failed = 0;
        long made = HOST_EXPORT(stdFaultDisarm)(&failed);
        if (!failed) {
            failing_ -= made;
            HOST_EXPORT(stdFaultArm)(failing_);
        }
        return failed != 0;
    }

  private:
    long failing_ = 0;
};

AllocationProbe probe;

template <class Check> void walk(const Step& armed, const Check& check) {
    const fault::Seam allocations{"", [](long n) { probe.arm(n); },
                                  fault::disarmedBy(HOST_EXPORT(stdFaultDisarm))};
    print("runs=", fault::walk(allocations, armed, check));
}

// The size of the host's local journal, tmp\scan.prt in the home directory.
std::streamoff localJournalSize() {
    std::string path = std::string(HOST_EXPORT(stdGetHomeDirectory)()) + "\\tmp\\scan.prt";
    std::ifstream journal(path, std::ios::binary | std::ios::ate);
    return journal ? static_cast<std::streamoff>(journal.tellg()) : 0;
}

// The number of rectangles in a layout dump file; -1 when it is missing or not a whole layout
// file.
int layoutRectangles(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    layout_test::Bytes bytes(std::istreambuf_iterator<char>(file), {});
    auto layout = layout_test::parseLayoutFile(bytes);
    return file && layout ? static_cast<int>(layout->rectangles.size()) : -1;
}

std::string localJournal() {
    std::string path = std::string(HOST_EXPORT(stdGetHomeDirectory)()) + "\\tmp\\scan.prt";
    std::ifstream journal(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(journal), std::istreambuf_iterator<char>());
}

// Whether the journal is what it was before and one record line of the event number and the
// field "scan.tif".
bool endsWithRecord(const std::string& journal, const std::string& before, int number) {
    if (journal.compare(0, before.size(), before) != 0)
        return false;
    std::string line = journal.substr(before.size());
    char evn[16] = {};
    std::snprintf(evn, sizeof evn, "\tEvn=%03d\t", number);
    return line.size() > 2 && line.find("\r\n") == line.size() - 2 && line[0] == '#' &&
           line.find(evn) != std::string::npos &&
           line.compare(line.size() - 10, 10, "scan.tif\r\n") == 0;
}

// StdLoad sets up the property store, the answers memory from the program's INI file, the
// journal and the find-result list; StdUnload saves and releases them.
const host::Verb walkLoad("walk_load", 0, [](const Args&) {
    int loaded = 1;
    bool failedInLoad = false;
    std::streamoff journalBefore = 0;
    std::streamoff journalAfter = 0;
    walk(
        [&] {
            journalBefore = localJournalSize();
            loaded = HOST_EXPORT(StdLoad)();
            failedInLoad = probe.failedYet();
            HOST_EXPORT(stdPrtStartTransaction)("user", "process");
            HOST_EXPORT(stdPrtEndTransaction)("user", "process");
            HOST_EXPORT(StdUnload)();
            journalAfter = localJournalSize();
            if (!failedInLoad && loaded != 1)
                return std::string("StdLoad gave other than 1 with every allocation served");
            return expect(loaded == 0 || loaded == 1, "StdLoad gave neither 0 nor 1");
        },
        [&](bool reached) {
            // Without a fault both transaction records are written.
            if (!reached && journalAfter <= journalBefore)
                return std::string("the journal wrote no record without a fault");
            std::string wrong = expect(HOST_EXPORT(StdLoad)() == 1, "StdLoad failed afterwards");
            if (wrong.empty() && HOST_EXPORT(stdSetProperty)("name", "value") != 1)
                wrong = "the property store failed afterwards";
            if (wrong.empty() && std::strcmp(HOST_EXPORT(stdGetProperty)("name"), "value") != 0)
                wrong = "the property store lost a value afterwards";
            if (wrong.empty() && HOST_EXPORT(stdFindFile)(nullptr, ".", "*.none") != 0)
                wrong = "the file search failed afterwards";
            std::streamoff journalSize = localJournalSize();
            HOST_EXPORT(stdPrtStartTransaction)("user", "process");
            if (wrong.empty() && localJournalSize() <= journalSize)
                wrong = "the journal wrote no record afterwards";
            HOST_EXPORT(stdPrtEndTransaction)("user", "process");
            HOST_EXPORT(StdUnload)();
            return wrong;
        });
});

// The search of a tree with a given number of matching files gives them all, or -1 for no
// memory, and a search after it gives them all.
const host::Verb walkFind("walk_find", 2, [](const Args& args) {
    const char* root = args[0].c_str();
    const int files = std::stoi(args[1]);
    HOST_EXPORT(StdLoad)();
    walk(
        [&] {
            const char* results[64] = {};
            int found = HOST_EXPORT(stdFindFile)(results, root, "*.txt");
            return expect(found == files || found == -1, "a search gave a wrong count");
        },
        [&] {
            const char* results[64] = {};
            return expect(HOST_EXPORT(stdFindFile)(results, root, "*.txt") == files,
                          "a search afterwards missed files");
        });
    HOST_EXPORT(StdUnload)();
});

// A caller's new event description is registered by its first record, or by a later one when
// there was no memory for it.
const host::Verb walkRegister("walk_register", 0, [](const Args&) {
    // Under the GCC name, which both Windows builds export alike.
    auto record =
        HOST_OVERLOAD(long (*)(tagStdPrtEvent*, ...), stdPrt, "_Z6stdPrtP14tagStdPrtEventz");
    HOST_EXPORT(StdLoad)();
    tagStdPrtEvent event{};
    std::string journalBefore;
    walk(
        [&] {
            event = {"Document %s read, a text longer than a short string", STD_PRT_TIMESTAMP, 0,
                     0};
            journalBefore = localJournal();
            return expect(record(&event, "scan.tif") == 1, "stdPrt gave other than 1");
        },
        [&](bool reached) {
            // A registered description's record is in the journal under its number; without a
            // fault the first record registers it and is written.
            std::string wrong;
            if (!reached && event.nEvnNo <= 200)
                wrong = "the description was not registered without a fault";
            // The failing allocation may cost the record itself, never more.
            std::string journal = localJournal();
            if (wrong.empty() && event.nEvnNo > 200 &&
                !endsWithRecord(journal, journalBefore, event.nEvnNo) &&
                !(reached && journal == journalBefore))
                wrong = "the registered record is not the journal's new last line";
            if (wrong.empty() && event.nEvnNo <= 200 && journal != journalBefore)
                wrong = "a record of a description not registered was written";
            journalBefore = localJournal();
            record(&event, "scan.tif");
            if (wrong.empty() && event.nEvnNo <= 200)
                wrong = "the description was not registered afterwards";
            if (wrong.empty() && !endsWithRecord(localJournal(), journalBefore, event.nEvnNo))
                wrong = "the record afterwards is not the journal's new last line";
            return wrong;
        });
    HOST_EXPORT(StdUnload)();
});

// Two rectangles filed under a layout and the layout flushed to its dump file: the call in
// which the allocation failed gives the result for no memory (2 for a rectangle, 4 for a file
// not written), the others their results as without a failure, and a written file holds the
// rectangles filed; afterwards the layout takes a rectangle and is written.
const host::Verb walkLayout("walk_layout", 1, [](const Args& args) {
    const char* name = args[0].c_str();
    const std::string dumpPath = HOST_EXPORT(stdGetDumpName)(name);
    const StdLayoutRect rectangle = {10, 20, 30, 40};
    auto writeRect = HOST_EXPORT(stdLayoutWriteRect);
    auto flush = HOST_EXPORT(stdLayoutFlush);
    int filed = 0;
    walk(
        [&] {
            flush(nullptr);
            std::remove(dumpPath.c_str());
            std::int32_t first = writeRect(&rectangle, name, 1, 0, 5);
            bool inFirst = probe.failedYet();
            std::int32_t second = writeRect(&rectangle, name, 1, 1, 6);
            bool inSecond = !inFirst && probe.failedYet();
            std::int32_t flushed = flush(name);
            bool inFlush = !inFirst && !inSecond && probe.failedYet();
            filed = 2 - (first != 0) - (second > 1);
            std::string wrong = expect(first == (inFirst ? 2 : 0), "a first rectangle's result");
            // The first index when the first call could not file its rectangle.
            if (wrong.empty() && second != (inSecond ? 2 : inFirst ? 0 : 1))
                wrong = "a second rectangle's result";
            if (wrong.empty() && flushed != (inFlush ? 4 : 0))
                wrong = "a flush's result";
            if (wrong.empty() && !inFlush && layoutRectangles(dumpPath) != filed)
                wrong = "the dump file does not hold the rectangles filed";
            return wrong;
        },
        [&] {
            writeRect(&rectangle, name, 1, 0, 7);
            std::string wrong = expect(flush(name) == 0, "the layout was not written afterwards");
            if (wrong.empty() && layoutRectangles(dumpPath) != filed + 1)
                wrong = "the dump file afterwards does not hold every rectangle";
            return wrong;
        });
    flush(nullptr);
});

// Checking that a journal can be read needs no memory of its own; it answers as without a
// failure.
const host::Verb walkParse("walk_parse", 1, [](const Args& args) {
    HOST_EXPORT(StdLoad)();
    auto startParse = HOST_EXPORT(stdPrtStartParsePrt);
    walk([&] { return expect(startParse(args[0].c_str()) == 1, "a readable journal gave 0"); },
         [&] { return expect(startParse(args[0].c_str()) == 1, "a readable journal gave 0"); });
    HOST_EXPORT(StdUnload)();
});

// An answer remembered in the program's INI file is given back without the dialog, whatever
// allocation fails.
const host::Verb walkAnswer("walk_answer", 1, [](const Args& args) {
    const char* key = args[0].c_str();
    auto box = HOST_EXPORT(stdRptMessageBox);
    HOST_EXPORT(StdLoad)();
    auto remembered = [&] {
        return expect(box("text", "caption", STD_MB_YESNO, key) == STD_IDYES,
                      "the remembered answer was not given");
    };
    walk(remembered, remembered);
    HOST_EXPORT(StdUnload)();
});

// The network path of a local path (relative to the home directory, or on a connected drive).
const host::Verb walkNetPath("walk_netpath", 1, [](const Args& args) {
    auto netPath = HOST_EXPORT(stdNetPathFromLocal);
    auto translated = [&] {
        char result[260] = {};
        return expect(netPath(result, nullptr, args[0].c_str()) == 1 &&
                          std::strncmp(result, "\\\\", 2) == 0,
                      "no network path was given");
    };
    walk(translated, translated);
});

} // namespace
