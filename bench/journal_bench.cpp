// Times records written through stdSysPrt against a bare loop that appends the same lines to
// the same two files (the local journal and a shared journal) with one open, write and close
// each, and prints both rates and their ratio. A Windows program run under Wine against the DLL;
// Google Benchmark is not built for this target, so it times itself. The journal places its
// files by the program's folder, so the program copies itself with the DLL into a fresh suite
// folder and runs there. Each of five runs writes the records through both contenders, taking
// turns every few records, so that a disturbance from other work on the machine falls on both
// alike; the fastest run of each contender counts. The whole runs once with no log collector
// set, then with one set for UDP and for TCP where none listens: the cost of each record with
// the collector down.
#include "std32.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 1000;
constexpr int kTurn = 50;
constexpr int kRepetitions = 5;
constexpr DWORD kSettleMs = 2500;
const char kInSuite[] = "--in-suite";
const char kText[] = "page 17 of document 4711 recognised, 2 questionable characters";

using Clock = std::chrono::steady_clock;

// Records first to first + count - 1 written by the contender: the seconds they took.
double secondsOf(void (*contender)(int, int), int first, int count) {
    Clock::time_point start = Clock::now();
    contender(first, count);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void throughJournal(int, int count) {
    for (int i = 0; i < count; ++i)
        stdSysPrt(2, kText);
}

void appendOnce(const char* path, const std::string& bytes) {
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void bareLoop(int first, int count) {
    for (int i = first; i < first + count; ++i) {
        char line[256];
        std::snprintf(line, sizeof line, "#%05i\tEvn=002\t\t%s\r\n", i, kText);
        appendOnce("tmp\\bare_local.prt", line);
        appendOnce("bare_shared.prt", line);
    }
}

int measure() {
    StdLoad();
    double journal = 1e9, bare = 1e9;
    for (int run = 0; run < kRepetitions; ++run) {
        double journalRun = 0, bareRun = 0;
        for (int first = 0; first < kRecords; first += kTurn) {
            journalRun += secondsOf(throughJournal, first, kTurn);
            bareRun += secondsOf(bareLoop, first, kTurn);
        }
        journal = std::min(journal, journalRun);
        bare = std::min(bare, bareRun);
    }
    StdUnload();
    double journalRate = kRecords / journal, bareRate = kRecords / bare;
    std::printf("stdSysPrt, local and shared journal: %10.0f records/s\n", journalRate);
    std::printf("bare open-append-close of both files: %10.0f records/s\n", bareRate);
    std::printf("ratio journal/bare: %.2f (target: at least 0.6)\n", journalRate / bareRate);
    std::printf("cost of one record: %.1f us\n", 1e6 * journal / kRecords);
    return 0;
}

// <root>\PROGRAM holds the program, the DLL and tmp; <root>\CONFIG\protocol.ini names the
// shared journal, which lands in the program folder.
int runInSuiteFolder(const char* self, const char* options) {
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
    std::fputs(options, ini);
    std::fclose(ini);
    // For 2 s after protocol.ini was written the journal reads its settings at every record,
    // since file times may be that coarse; the benchmark is about the records after that.
    Sleep(kSettleMs);

    std::string commandLine = "\"" + bench.string() + "\" " + kInSuite;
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
    if (argc > 1 && std::string(argv[1]) == kInSuite)
        return measure();
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // Port 9 is the discard service's, which no collector uses.
    const char* const collectorSettings[][2] = {
        {"no log collector set", ""},
        {"log collector set, UDP, none listening", "Syslog=127.0.0.1:9\nSyslogTransport=udp\n"},
        {"log collector set, TCP, none listening", "Syslog=127.0.0.1:9\nSyslogTransport=tcp\n"},
    };
    int result = 0;
    for (const auto& [title, options] : collectorSettings) {
        std::printf("%s:\n", title);
        std::fflush(stdout);
        result |= runInSuiteFolder(self, options);
    }
    return result;
}
