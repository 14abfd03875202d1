// Host verbs that walk every allocation of a scenario inside the library: run n makes the n-th
// allocation fail, through the counter that std32_faults.dll exports (allocation_counter.h).
// A run is followed, with nothing failing, by a check that the library still works. Prints
// "runs=" and the number of runs, and a line "fault=" for each run that went wrong: a result
// the header does not give, or a library that no longer works (host_walk.h).
#include "fault/allocation_counter.h"
#include "fault/host_walk.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using fault::expect;
using fault::Step;
using host::Args;
using host::print;

void walk(const Step& armed, const Step& check) {
    const fault::Seam allocations{"", HOST_EXPORT(stdFaultArm),
                                  fault::disarmedBy(HOST_EXPORT(stdFaultDisarm))};
    print("runs=", fault::walk(allocations, armed, check));
}

// The size of the host's local journal, tmp\scan.prt in the home directory.
std::streamoff localJournalSize() {
    std::string path = std::string(HOST_EXPORT(stdGetHomeDirectory)()) + "\\tmp\\scan.prt";
    std::ifstream journal(path, std::ios::binary | std::ios::ate);
    return journal ? static_cast<std::streamoff>(journal.tellg()) : 0;
}

// StdLoad sets up the property store, the answers memory from the program's INI file, the
// journal and the find-result list; StdUnload saves and releases them.
const host::Verb walkLoad("walk_load", 0, [](const Args&) {
    int loaded = 1;
    walk(
        [&] {
            loaded = HOST_EXPORT(StdLoad)();
            HOST_EXPORT(stdPrtStartTransaction)("user", "process");
            HOST_EXPORT(stdPrtEndTransaction)("user", "process");
            HOST_EXPORT(StdUnload)();
            return expect(loaded == 0 || loaded == 1, "StdLoad gave neither 0 nor 1");
        },
        [] {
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
    walk(
        [&] {
            event = {"Document %s read, a text longer than a short string", STD_PRT_TIMESTAMP, 0,
                     0};
            return expect(record(&event, "scan.tif") == 1, "stdPrt gave other than 1");
        },
        [&] {
            record(&event, "scan.tif");
            return expect(event.nEvnNo > 200, "the description was not registered afterwards");
        });
    HOST_EXPORT(StdUnload)();
});

// Two rectangles filed under a layout and the layout flushed to its dump file: each call gives
// its result or the one for no memory (2 for a rectangle, 4 for a file not written, 6 for a
// layout never made), and afterwards the layout takes a rectangle and is written.
const host::Verb walkLayout("walk_layout", 1, [](const Args& args) {
    const char* name = args[0].c_str();
    const StdLayoutRect rectangle = {10, 20, 30, 40};
    auto writeRect = HOST_EXPORT(stdLayoutWriteRect);
    auto flush = HOST_EXPORT(stdLayoutFlush);
    walk(
        [&] {
            flush(nullptr);
            std::int32_t first = writeRect(&rectangle, name, 1, 0, 5);
            std::int32_t second = writeRect(&rectangle, name, 1, 1, 6);
            std::int32_t flushed = flush(name);
            std::string wrong = expect(first == 0 || first == 2, "a first rectangle's result");
            // The first index when the first call could not make the layout.
            if (wrong.empty() && second != 1 && second != 0 && second != 2)
                wrong = "a second rectangle's result";
            if (wrong.empty() && flushed != 0 && flushed != 4 && flushed != 6)
                wrong = "a flush's result";
            return wrong;
        },
        [&] {
            writeRect(&rectangle, name, 1, 0, 7);
            return expect(flush(name) == 0, "the layout was not written afterwards");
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
