// Host verbs that walk every open and every write of files in a scenario inside the library,
// through the file seam that std32_faults.dll exports (file_faults.h): run n makes the n-th
// open fail, then the n-th write fail having written nothing, then the n-th write come out
// short of its last byte. Prints the runs of each walk ("runs_open=", "runs_write=",
// "runs_short_write=") and a line "fault=" for each run that went wrong (host_walk.h).
#include "fault/file_faults.h"
#include "fault/host_walk.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using fault::expect;
using fault::Step;
using host::Args;
using host::print;

namespace fs = std::filesystem;

// Walks the scenario over each fault of the file seam in turn.
void walkFiles(const Step& armed, const fault::Check& check) {
    auto arm = HOST_EXPORT(stdFileFaultArm);
    struct Fault {
        const char* name;
        int step;
        unsigned long kept;
    };
    for (const Fault& fault : {Fault{"open", STD_FAULT_OPEN, 0}, Fault{"write", STD_FAULT_WRITE, 0},
                               Fault{"short_write", STD_FAULT_WRITE, ULONG_MAX}}) {
        const fault::Seam seam{std::string(fault.name) + " ",
                               [&](long n) { arm(fault.step, n, fault.kept); },
                               fault::disarmedBy(HOST_EXPORT(stdFileFaultDisarm))};
        print("runs_", fault.name, "=", fault::walk(seam, armed, check));
    }
}

void walkFiles(const Step& armed, const Step& check) {
    walkFiles(armed, [&](bool) { return check(); });
}

// The file's bytes; empty when it is missing.
std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// ---- the journal

auto sysPrt() {
    // Under the GCC name, which both Windows builds export alike.
    return HOST_OVERLOAD(long (*)(long, ...), stdSysPrt, "_Z9stdSysPrtlz");
}

// The line of a record of type 2, which has no time stamp, as it is on disk.
std::string recordLine(int sequence, const std::string& text) {
    char number[16] = {};
    std::snprintf(number, sizeof number, "%05d", sequence);
    return "#" + std::string(number) + "\tEvn=002\t\t" + text + "\r\n";
}

// What a run added to a journal: the file must begin with what it held before and go on with
// whole lines of the run's records, in their order; records that are not there count as
// missing.
std::string checkAppended(const std::string& path, const std::string& before,
                          const std::vector<std::string>& records, int& missing) {
    std::string now = fileBytes(path);
    if (now.compare(0, before.size(), before) != 0)
        return path + ": what was written before changed";
    std::size_t end = before.size();
    for (const std::string& record : records) {
        if (now.compare(end, record.size(), record) == 0)
            end += record.size();
        else
            ++missing;
    }
    return end == now.size() ? std::string() : path + ": a fragment or a stray line";
}

// A run loads the library, writes three records to the local and the shared journal and
// unloads it. A failing step loses at most its one record in one file (an open of the shared
// journal is tried again) and leaves no fragment there: the next record lands whole after the
// last whole one. No failure is reported (a message box would stop the walk).
const host::Verb walkJournal("walk_journal_files", 2, [](const Args& args) {
    const std::string& local = args[0];
    const std::string& shared = args[1];
    auto record = sysPrt();
    int run = 0;
    std::string localBefore;
    std::string sharedBefore;
    std::vector<std::string> records;
    walkFiles(
        [&] {
            localBefore = fileBytes(local);
            sharedBefore = fileBytes(shared);
            records.clear();
            ++run;
            HOST_EXPORT(StdLoad)();
            for (int i = 0; i < 3; ++i) {
                std::string text = "run " + std::to_string(run) + " record " + std::to_string(i);
                record(2, text.c_str());
                records.push_back(recordLine(i, text));
            }
            HOST_EXPORT(StdUnload)();
            return std::string();
        },
        [&] {
            int missing = 0;
            std::string wrong = checkAppended(local, localBefore, records, missing);
            if (wrong.empty())
                wrong = checkAppended(shared, sharedBefore, records, missing);
            if (wrong.empty() && missing > 1)
                wrong = "more than the failing record was lost";
            const std::string localNow = fileBytes(local);
            const std::string sharedNow = fileBytes(shared);
            HOST_EXPORT(StdLoad)();
            record(2, "after");
            HOST_EXPORT(StdUnload)();
            const std::string after = recordLine(0, "after");
            if (wrong.empty() &&
                (fileBytes(local) != localNow + after || fileBytes(shared) != sharedNow + after))
                wrong = "the record afterwards did not land whole";
            return wrong;
        });
});

// ---- the layout writer

// "Не могу отписать в " in code page 1251.
const std::string kCannotWrite = "\xcd\xe5 \xec\xee\xe3\xf3 \xee\xf2\xef\xe8\xf1\xe0\xf2\xfc \xe2 ";

// Files two rectangles under a fresh layout and flushes it.
std::int32_t writeLayout(const char* name) {
    const StdLayoutRect rectangles[] = {{10, 20, 30, 40}, {-5, 0, 600, 800}};
    HOST_EXPORT(stdLayoutFlush)(nullptr);
    for (int i = 0; i < 2; ++i)
        HOST_EXPORT(stdLayoutWriteRect)(&rectangles[i], name, 1, i, 5 + i);
    return HOST_EXPORT(stdLayoutFlush)(name);
}

// A run writes a layout: 0 with the whole file written, or 4 with the failure line added to the
// "layout_err" file. Dumps must be on for the layout and for "layout_err".
const host::Verb walkLayoutFiles("walk_layout_files", 1, [](const Args& args) {
    const char* name = args[0].c_str();
    const std::string layoutPath = HOST_EXPORT(stdGetDumpName)(name);
    const std::string errorPath = HOST_EXPORT(stdGetDumpName)("layout_err");
    if (writeLayout(name) != 0) {
        print("fault=the layout was not written without a fault");
        return;
    }
    const std::string written = fileBytes(layoutPath);
    const std::string failureLine = kCannotWrite + layoutPath + "\r\n";
    std::string errorsBefore;
    std::int32_t flushed = 0;
    walkFiles(
        [&] {
            errorsBefore = fileBytes(errorPath);
            flushed = writeLayout(name);
            return expect(flushed == 0 || flushed == 4, "a flush gave neither 0 nor 4");
        },
        [&] {
            std::string errors = fileBytes(errorPath);
            if (flushed == 0 && (fileBytes(layoutPath) != written || errors != errorsBefore))
                return std::string("a flush gave 0 and did not write the file whole");
            if (flushed == 4 && errors != errorsBefore + failureLine)
                return std::string("a failed flush did not add its line to the error file");
            return expect(writeLayout(name) == 0 && fileBytes(layoutPath) == written,
                          "the layout was not written afterwards");
        });
});

// With a folder where the layout's file would be, every flush fails with 4: a run adds the
// failure line to the "layout_err" file whole, or, when that fails, leaves the file as it was.
const host::Verb walkLayoutError("walk_layout_error", 1, [](const Args& args) {
    const char* name = args[0].c_str();
    const std::string layoutPath = HOST_EXPORT(stdGetDumpName)(name);
    const std::string errorPath = HOST_EXPORT(stdGetDumpName)("layout_err");
    fs::create_directory(layoutPath);
    const std::string failureLine = kCannotWrite + layoutPath + "\r\n";
    std::string errorsBefore;
    walkFiles(
        [&] {
            errorsBefore = fileBytes(errorPath);
            return expect(writeLayout(name) == 4, "a flush that failed gave other than 4");
        },
        [&](bool reached) {
            std::string errors = fileBytes(errorPath);
            if (!reached)
                return expect(errors == errorsBefore + failureLine,
                              "without a fault the failure line was not added whole");
            return expect(errors == errorsBefore + failureLine || errors == errorsBefore,
                          "the error file changed other than by a whole line");
        });
});

// ---- the answers file

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// A run loads and unloads the library, which saves the remembered answers to the program's INI
// file: every line the file held before is still there.
const host::Verb walkAnswers("walk_answers_file", 1, [](const Args& args) {
    const std::string& ini = args[0];
    const std::vector<std::string> lines = linesOf(fileBytes(ini));
    walkFiles(
        [] {
            HOST_EXPORT(StdLoad)();
            HOST_EXPORT(StdUnload)();
            return std::string();
        },
        [&] {
            std::vector<std::string> now = linesOf(fileBytes(ini));
            for (const std::string& line : lines) {
                if (std::find(now.begin(), now.end(), line) == now.end())
                    return "the answers file lost the line " + line;
            }
            return std::string();
        });
});

// ---- the tree copy

// Every folder and file below root by relative path, a folder as "<dir>", a file as its bytes.
std::map<std::string, std::string> treeOf(const std::string& root) {
    std::map<std::string, std::string> tree;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
        std::string relative = fs::relative(entry.path(), root).string();
        tree[relative] = entry.is_directory() ? "<dir>" : fileBytes(entry.path().string());
    }
    return tree;
}

// A run copies the source tree into the target, missing or, with "existing", a folder of other
// files: 1 with the whole tree copied, or 0 with the failing file's system error recorded in the
// error ring and, for a missing target, no target left.
const host::Verb walkCopy("walk_copy", 3, [](const Args& args) {
    const std::string& source = args[0];
    const std::string& target = args[1];
    const bool existing = args[2] == "existing";
    const std::map<std::string, std::string> sourceTree = treeOf(source);
    const std::map<std::string, std::string> before = {{"a.txt", "the old a"}, {"own.txt", "own"}};
    auto copy = HOST_EXPORT(stdCopyDirectory);
    auto prepare = [&] {
        fs::remove_all(target);
        if (existing) {
            fs::create_directory(target);
            for (const auto& [name, bytes] : before)
                writeBytes(target + "\\" + name, bytes);
        }
    };
    auto copiedTree = [&] {
        std::map<std::string, std::string> tree = sourceTree;
        if (existing)
            tree.insert(before.begin(), before.end());
        return tree;
    };
    int copied = 0;
    std::int32_t errors = 0;
    walkFiles(
        [&] {
            prepare();
            errors = HOST_EXPORT(stdGetErrorCount)();
            copied = copy(source.c_str(), target.c_str());
            return expect(copied == 0 || copied == 1, "the copy gave neither 0 nor 1");
        },
        [&] {
            StdErrorInfo error{};
            std::map<std::string, std::string> tree = treeOf(target);
            if (copied == 1 && tree != copiedTree())
                return std::string("the copy gave 1 and the target is not the whole tree");
            if (copied == 0 && HOST_EXPORT(stdGetErrorCount)() != errors + 1)
                return std::string("a failed copy did not record one error");
            // The seam's "access denied" for an open, "disk full" for a write.
            if (copied == 0 &&
                (!HOST_EXPORT(stdGetLastError)(&error) || (error.code != 5 && error.code != 112)))
                return std::string("a failed copy did not record the system's error");
            if (copied == 0 && !existing && fs::exists(target))
                return std::string("a failed copy left the target it made");
            if (copied == 0 && existing && tree["own.txt"] != "own")
                return std::string("a failed copy changed a file of the target's own");
            prepare();
            return expect(copy(source.c_str(), target.c_str()) == 1 &&
                              treeOf(target) == copiedTree(),
                          "the tree was not copied afterwards");
        });
});

// Moves a tree and prints the result and how often the library waited meanwhile.
const host::Verb moveCountingWaits("move_counting_waits", 2, [](const Args& args) {
    long before = HOST_EXPORT(stdFaultWaitCount)();
    int moved = HOST_EXPORT(stdMoveDirectory)(args[0].c_str(), args[1].c_str());
    print("moved=", moved, " waits=", HOST_EXPORT(stdFaultWaitCount)() - before);
});

} // namespace
