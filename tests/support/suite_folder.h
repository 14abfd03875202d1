// Test support for the Windows builds: child processes, a fresh suite folder with the host
// program in it, and a second thread that answers a window as a person would.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct ProcessResult {
    DWORD exitCode = 0;
    std::string output;
};

// A name that no other test process and no other call of this process uses: what, then the
// process id and a sequence number. CTest runs every test case as a process of its own, in
// parallel, so files, folders and window captions take such names.
std::string uniqueName(const std::string& what);

// The folder of the running test executable, where std32.dll and std32_host.exe are built.
std::string binaryFolder();

// The name of this machine, as the platform gives it.
std::string computerName();

// std32.ini in the Windows directory, where a bare profile name lives; every process of the
// Wine prefix shares it.
std::string windowsIni();

// Generous, for a machine busy with many Wine processes at once; a test that works ends long
// before.
constexpr DWORD kProcessTimeoutMs = 120000;

// Runs a command line and collects its standard and error output. A child still running after
// the time-out is ended (exit code 1, what it wrote so far kept) and the test fails.
ProcessResult runProcess(const std::string& commandLine, const std::string& currentDirectory = {},
                         DWORD timeoutMs = kProcessTimeoutMs);

// A child process run with the test as its debugger: what it sent to the debugger channel, the
// addresses at which it raised breakpoint exceptions (each is continued), its standard output.
struct DebuggedRun {
    std::vector<std::string> debugStrings;
    std::vector<std::uintptr_t> breakpoints;
    std::string output;
};
DebuggedRun runUnderDebugger(const std::string& commandLine);

// The strings a child process sends to the debugger channel.
std::vector<std::string> debugStringsOf(const std::string& commandLine);

// What the host printed for a name: the rest of the occurrence-th line that begins with
// "name=".
std::string valueOf(const std::string& output, const std::string& name, int occurrence = 1);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);

// A suite folder in the temporary directory, removed at the end: <root>\PROGRAM holds the
// host program as scan.exe, std32.dll and the folder tmp; <root>\CONFIG is beside it.
class SuiteFolder {
  public:
    SuiteFolder();
    ~SuiteFolder();
    SuiteFolder(const SuiteFolder&) = delete;
    SuiteFolder& operator=(const SuiteFolder&) = delete;

    const std::string& root() const { return root_; }
    const std::string& program() const { return program_; }
    const std::string& config() const { return config_; }
    std::string hostPath() const { return program_ + "\\scan.exe"; }
    std::string hostCommand(const std::vector<std::string>& verbs) const;

    // Runs the host with the verbs, from the starting directory given (the root by default).
    ProcessResult run(const std::vector<std::string>& verbs, const std::string& from = {}) const;

  private:
    std::string root_;
    std::string program_;
    std::string config_;
};

// Waits on a thread of its own for a visible top-level window with the caption, lets the test
// look at it, then presses the button with the id. The destructor waits for the thread.
class WindowAnswerer {
  public:
    WindowAnswerer(std::string caption, int buttonId, std::function<void(HWND)> inspect = nullptr);
    ~WindowAnswerer();
    WindowAnswerer(const WindowAnswerer&) = delete;
    WindowAnswerer& operator=(const WindowAnswerer&) = delete;

    bool answered() const { return answered_; }

  private:
    std::atomic<bool> answered_{false};
    std::thread thread_;
};

// The ids of the visible buttons of a dialog window, in the order of its children.
std::vector<int> visibleButtonIds(HWND dialog);

} // namespace test
