// Times records written through stdSysPrt against a bare loop that appends the same lines to
// the same two files (the local journal and a shared journal) with one open, write and close
// each, at 10^3, 10^4 and 10^5 records, and prints both rates and their ratio, which is to hold
// in every round; first it prints what each step of an append costs on this system. A Windows
// program run under Wine against the DLL. The journal places its files by the program's folder,
// so the program copies itself with the DLL into a fresh suite folder and runs there. In each
// round both contenders write the records, taking turns every few records, so that a
// disturbance from other work on the machine falls on both alike. Then it runs again with a log
// collector set for UDP and for TCP where none listens, and prints the cost of each record with
// the collector down.
#include "contest.h"
#include "std32.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kRecordCounts[] = {1000, 10000, 100000};
constexpr int kTurn = 50;
constexpr int kStepRepeats = 2000;
constexpr DWORD kSettleMs = 2500;
const char kInSuite[] = "--in-suite";
const char kText[] = "page 17 of document 4711 recognised, 2 questionable characters";
const char kBareLocal[] = "tmp\\bare_local.prt";
const char kBareShared[] = "bare_shared.prt";

using Clock = std::chrono::steady_clock;

void throughJournal(int count) {
    for (int i = 0; i < count; ++i)
        stdSysPrt(2, kText);
}

HANDLE openAppending(const char* path) {
    return CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

void appendOnce(const char* path, const std::string& bytes) {
    HANDLE file = openAppending(path);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string bareLine(int sequence) {
    char line[256];
    std::snprintf(line, sizeof line, "#%05i\tEvn=002\t\t%s\r\n", sequence % 100000, kText);
    return line;
}

void bareLoop(int& sequence, int count) {
    for (int i = 0; i < count; ++i, ++sequence) {
        std::string line = bareLine(sequence);
        appendOnce(kBareLocal, line);
        appendOnce(kBareShared, line);
    }
}

// The last line of a file, without its line end.
std::string lastLine(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::string line, last;
    while (std::getline(file, line))
        last = line;
    if (!last.empty() && last.back() == '\r')
        last.pop_back();
    return last;
}

// Both contenders write the same bytes to both files: the journal's record after a bare one.
void requireSameLines() {
    int sequence = 0;
    stdSysPrt(2, kText);
    bareLoop(sequence, 1);
    const std::string bare = lastLine(kBareShared);
    bench::requireSame(lastLine("shared.prt") == bare && lastLine(kBareLocal) == bare &&
                           lastLine("tmp\\journal_bench.prt") == bare,
                       "the journal's record line and the bare loop's in both files");
}

// What each step of an append costs on this system, in microseconds: each call timed alone,
// over many calls, for the journal's steps and for the bare loop's.
struct StepCosts {
    double open = 0, lock = 0, size = 0, write = 0, unlock = 0, close = 0;
    double bareOpen = 0, bareWrite = 0, bareClose = 0;
};

class StepClock {
  public:
    // The microseconds since the last call, added to total as one of kStepRepeats calls.
    void lap(double& total) {
        Clock::time_point now = Clock::now();
        total += std::chrono::duration<double, std::micro>(now - last_).count() / kStepRepeats;
        last_ = now;
    }
    void restart() { last_ = Clock::now(); }

  private:
    Clock::time_point last_ = Clock::now();
};

StepCosts measureSteps() {
    const std::string line = bareLine(0);
    StepCosts costs;
    StepClock clock;
    DWORD written = 0;
    for (int i = 0; i < kStepRepeats; ++i) {
        OVERLAPPED writersByte{};
        writersByte.OffsetHigh = 0x7fffffff;
        LARGE_INTEGER bytes;
        clock.restart();
        HANDLE file = openAppending(kBareLocal);
        clock.lap(costs.open);
        LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &writersByte);
        clock.lap(costs.lock);
        GetFileSizeEx(file, &bytes);
        clock.lap(costs.size);
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        clock.lap(costs.write);
        UnlockFileEx(file, 0, 1, 0, &writersByte);
        clock.lap(costs.unlock);
        CloseHandle(file);
        clock.lap(costs.close);

        file = openAppending(kBareLocal);
        clock.lap(costs.bareOpen);
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        clock.lap(costs.bareWrite);
        CloseHandle(file);
        clock.lap(costs.bareClose);
    }
    return costs;
}

// Per record and file the journal opens, locks, reads the size, writes and closes (the close
// releases the lock); the bare loop opens, writes and closes.
void printStepCosts() {
    StepCosts step = measureSteps();
    std::printf("cost, microseconds a step: journal: open %.1f, lock %.1f, size %.1f, write %.1f, "
                "close %.1f, releasing the lock (an unlock would take %.1f); bare: open %.1f, "
                "write %.1f, close %.1f (the first call that reads or writes a new handle "
                "fetches its file from the system: the size in the journal, the write in the "
                "bare loop)\n",
                step.open, step.lock, step.size, step.write, step.close, step.unlock, step.bareOpen,
                step.bareWrite, step.bareClose);
}

// One contest of records through the journal against the bare loop; the ratio is judged by the
// goal, and the journal's cost of one record is printed.
void race(int records, int rounds, bench::Goal goal, const std::string& what) {
    int sequence = 0;
    bench::Contest contest("journal", rounds, records / kTurn, 0, bench::Keep::total);
    int journal = contest.add("stdSysPrt", [] { throughJournal(kTurn); });
    int bare = contest.add("bare", [&] { bareLoop(sequence, kTurn); });
    contest.run();
    std::printf("%d records: stdSysPrt %.0f records/s (%.1f us a record), bare open-append-close "
                "%.0f records/s\n",
                records, records / contest.seconds(journal),
                1e6 * contest.seconds(journal) / records, records / contest.seconds(bare));
    contest.report(what.c_str(), bare, journal, goal, 0.6, true);
}

// Without a collector every record count is judged; with a collector set that is down (by its
// transport), one run of the smallest count shows what sending costs, for information.
int measure(int rounds, const std::string& downCollectorTransport) {
    StdLoad();
    requireSameLines();
    if (!downCollectorTransport.empty()) {
        race(kRecordCounts[0], rounds, bench::Goal::none,
             "journal rate / bare rate, " + std::to_string(kRecordCounts[0]) + " records, " +
                 downCollectorTransport + ", log collector down");
    } else {
        printStepCosts();
        for (int records : kRecordCounts)
            race(records, rounds, bench::Goal::atLeast,
                 "journal rate / bare open-append-close rate, " + std::to_string(records) +
                     " records");
    }
    StdUnload();
    return 0;
}

// <root>\PROGRAM holds the program, the DLL and tmp; <root>\CONFIG\protocol.ini names the
// shared journal, which lands in the program folder.
int runInSuiteFolder(const char* self, const std::string& rounds, const char* transport) {
    fs::path root = fs::temp_directory_path() /
                    ("std32-journal-bench-" + std::to_string(GetCurrentProcessId()));
    fs::path program = root / "PROGRAM";
    fs::create_directories(program / "tmp");
    fs::create_directories(root / "CONFIG");
    fs::path bench = program / "journal_bench.exe";
    fs::copy_file(self, bench);
    fs::copy_file(fs::path(self).parent_path() / "std32.dll", program / "std32.dll");
    std::FILE* ini = std::fopen((root / "CONFIG" / "protocol.ini").string().c_str(), "w");
    std::fputs("[Options]\nPath=shared.prt\n", ini);
    // Port 9 is the discard service's, which no collector uses.
    if (*transport)
        std::fprintf(ini, "Syslog=127.0.0.1:9\nSyslogTransport=%s\n", transport);
    std::fclose(ini);
    // For 2 s after protocol.ini was written the journal reads its settings at every record,
    // since file times may be that coarse; the benchmark is about the records after that.
    Sleep(kSettleMs);

    std::string commandLine =
        "\"" + bench.string() + "\" " + kInSuite + " " + rounds + " " + transport;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    DWORD exitCode = 1;
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       program.string().c_str(), &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return static_cast<int>(exitCode);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == kInSuite)
        return measure(std::max(3, std::atoi(argv[2])), argc > 3 ? argv[3] : "");
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string rounds = std::to_string(bench::roundsFrom(argc, argv));
    int result = 0;
    // No collector, then one set for each transport where none listens.
    for (const char* transport : {"", "udp", "tcp"}) {
        std::printf("%s%s\n", *transport ? "log collector down, " : "no log collector set",
                    transport);
        std::fflush(stdout);
        result |= runInSuiteFolder(self, rounds, transport);
    }
    return result;
}
