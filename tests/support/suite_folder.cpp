/*
 * Gives the tests their surroundings: a temporary suite folder with the host program and the
 * library, processes run there with their output captured, and helpers to read that output, handle
 * files and answer dialogs. A run turns verbs into a command line, starts it with its output going
 * to a temporary file, waits for the end and only then reads the file. The debugger variant starts
 * the process the same way but follows its debug events instead of simply waiting. Failures to
 * start and time-outs are reported as test failures here, so callers still get a result object
 * back.
 */
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace test {

namespace {

// Closes its handle at the end of the scope. Both null and INVALID_HANDLE_VALUE count as no
// handle, since CreateFile reports failure with the latter. Copying is barred because two owners
// would close the same handle twice.
class Handle {
  public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    ~Handle() {
        if (handle_ && handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// The child's output goes to a temporary file, read once the child has ended or been ended: a
// pipe would have to be read to its end before the wait, and a child that hangs with its output
// open, or a process it starts that inherits the output (the desktop window's), would then hang
// the test past every time-out.
HANDLE inheritableTemporaryFile() {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + uniqueName("std32-output") + ".txt";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // The file is deleted when its last handle is closed, so no run has to clean up after itself.
    // The inheritable security attributes let the child write through this very handle.
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                       nullptr);
}

std::string contentOf(HANDLE file) {
    std::string content;
    // The child wrote through an inherited handle, which shares its file position with this one,
    // so the position stands after the output and must go back to the start.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
        content.append(chunk, got);
    return content;
}

// Starts the command line with its standard and error output going to the file; false, with the
// test failed, when it cannot be started.
bool startWithOutputTo(HANDLE output, const std::string& commandLine,
                       const std::string& currentDirectory, DWORD creationFlags,
                       PROCESS_INFORMATION& process) {
    if (output == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot make the output file: " << GetLastError();
        return false;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // Under load Wine now and then fails a start inside itself with ERROR_INTERNAL_ERROR, and the
    // same start repeated succeeds; such a start is tried again, twice at most, and said on the
    // test's output. Every other failure fails the test at once.
    for (int attempt = 1;; ++attempt) {
        // CreateProcessA takes a writable buffer, so each attempt gets a fresh copy of the command
        // line.
        std::string mutableLine = commandLine;
        if (CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, creationFlags,
                           nullptr, currentDirectory.empty() ? nullptr : currentDirectory.c_str(),
                           &startup, &process))
            return true;
        // Fetched at once, before another call can replace the thread's last error.
        DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 3) {
            ADD_FAILURE() << "cannot start " << commandLine << ": " << error;
            return false;
        }
        std::cerr << "the start failed inside the platform, trying again: " << commandLine << '\n';
        Sleep(100);
    }
}

} // namespace

std::string uniqueName(const std::string& what) {
    // The process id keeps apart test programs running at the same time, and the counter keeps
    // apart names within one of them. It is atomic because runAtOnce starts processes from several
    // threads, each of which needs a name for its output file.
    static std::atomic<int> sequence{0};
    return what + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++sequence);
}

std::string binaryFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path().string();
}

std::string computerName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    EXPECT_TRUE(GetComputerNameA(name, &size));
    return name;
}

std::string windowsIni() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\std32.ini";
}

ProcessResult runProcess(const std::string& commandLine, const std::string& currentDirectory,
                         DWORD timeoutMs) {
    ProcessResult result;
    Handle output(inheritableTemporaryFile());
    PROCESS_INFORMATION process{};
    if (!startWithOutputTo(output.get(), commandLine, currentDirectory, 0, process))
        return result;
    Handle processHandle(process.hProcess), threadHandle(process.hThread);
    if (WaitForSingleObject(processHandle.get(), timeoutMs) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "time-out after " << timeoutMs << " ms, ended: " << commandLine;
        TerminateProcess(processHandle.get(), 1);
        // TerminateProcess only asks for the end and returns, so wait again before the exit code
        // and the output are read.
        WaitForSingleObject(processHandle.get(), timeoutMs);
    }
    GetExitCodeProcess(processHandle.get(), &result.exitCode);
    result.output = contentOf(output.get());
    return result;
}

DebuggedRun runUnderDebugger(const std::string& commandLine) {
    DebuggedRun run;
    Handle output(inheritableTemporaryFile());
    PROCESS_INFORMATION process{};
    if (!startWithOutputTo(output.get(), commandLine, {}, DEBUG_ONLY_THIS_PROCESS, process))
        return run;
    Handle processHandle(process.hProcess), threadHandle(process.hThread);
    for (bool running = true; running;) {
        DEBUG_EVENT event{};
        // The time-out applies to each wait for an event, not to the whole run.
        if (!WaitForDebugEvent(&event, kProcessTimeoutMs)) {
            ADD_FAILURE() << "time-out while debugging " << commandLine;
            TerminateProcess(processHandle.get(), 1);
            break;
        }
        DWORD continueStatus = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT: {
            const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
            // The string lies in the other process and has to be copied from there. Its reported
            // length includes the closing zero, which is taken off below so that the text compares
            // equal to a plain string.
            std::string text(info.nDebugStringLength, '\0');
            SIZE_T read = 0;
            ReadProcessMemory(processHandle.get(), info.lpDebugStringData, text.data(), text.size(),
                              &read);
            text.resize(read);
            if (!text.empty() && text.back() == '\0')
                text.pop_back();
            run.debugStrings.push_back(text);
            break;
        }
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger owns the file handles that come with process and DLL events, and has to
            // close them itself.
            CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& exception = event.u.Exception.ExceptionRecord;
            // Breakpoints are recorded and passed over, including the one the system raises when a
            // debugged process starts. Other exceptions go back to the program as not handled, so
            // that its own handlers still run.
            if (exception.ExceptionCode == EXCEPTION_BREAKPOINT)
                run.breakpoints.push_back(
                    reinterpret_cast<std::uintptr_t>(exception.ExceptionAddress));
            else
                continueStatus = DBG_EXCEPTION_NOT_HANDLED;
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            running = false;
            break;
        }
        // The process stands still after each event until this call, the exit event included.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
    }
    run.output = contentOf(output.get());
    return run;
}

std::vector<std::string> debugStringsOf(const std::string& commandLine) {
    return runUnderDebugger(commandLine).debugStrings;
}

std::string valueOf(const std::string& output, const std::string& name, int occurrence) {
    // The added line feed lets the first line match like the others, so a name is found only at
    // the start of a line. For "rpt" in "flush=0\r\nrpt=6\r\n" the match is at 9, the value starts
    // at 9 + 3 + 2 = 14 and ends before the carriage return at 15, which gives "6".
    std::string lines = "\n" + output;
    std::size_t at = std::string::npos;
    // Occurrences count from 1; each search starts just after the previous match.
    for (std::size_t from = 0; occurrence-- > 0; from = at + 1) {
        at = lines.find("\n" + name + "=", from);
        if (at == std::string::npos)
            return "<no " + name + ">";
    }
    std::size_t start = at + name.size() + 2;
    std::size_t end = lines.find_first_of("\r\n", start);
    return lines.substr(start, end - start);
}

std::string readFile(const std::string& path) {
    // Binary mode keeps carriage returns as they are on disk. A file that cannot be opened reads
    // as an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    // A failed ASSERT leaves only this function; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(file.good()) << path;
}

bool fileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

SuiteFolder::SuiteFolder() {
    root_ = (fs::temp_directory_path() / uniqueName("std32-test")).string();
    std::error_code ignored;
    // Process ids are used again over time, so a folder of the same name may be left from an
    // earlier run.
    fs::remove_all(root_, ignored);
    program_ = root_ + "\\PROGRAM";
    config_ = root_ + "\\CONFIG";
    fs::create_directories(program_ + "\\tmp");
    fs::create_directories(config_);
    fs::copy_file(binaryFolder() + "\\std32_host.exe", hostPath());
    fs::copy_file(binaryFolder() + "\\std32.dll", program_ + "\\std32.dll");
}

SuiteFolder::~SuiteFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// Quotes keep a verb with spaces, such as "scan of 12 pages", one argument, and let an empty one
// through. Nothing is escaped, so a verb must not hold a quotation mark itself.
std::string SuiteFolder::hostCommand(const std::vector<std::string>& verbs) const {
    std::string line = "\"" + hostPath() + "\"";
    for (const std::string& verb : verbs)
        line += " \"" + verb + "\"";
    return line;
}

ProcessResult SuiteFolder::run(const std::vector<std::string>& verbs,
                               const std::string& from) const {
    return runProcess(hostCommand(verbs), from.empty() ? root_ : from);
}

WindowAnswerer::WindowAnswerer(std::string caption, int buttonId, std::function<void(HWND)> inspect)
    : thread_([this, caption = std::move(caption), buttonId, inspect = std::move(inspect)] {
          // Looks for the window every 20 ms for at most 60 seconds, then gives up with answered_
          // not set by this thread.
          auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
          while (std::chrono::steady_clock::now() < deadline) {
              HWND window = FindWindowA(nullptr, caption.c_str());
              if (window && IsWindowVisible(window)) {
                  // Inspection comes before the click, while the dialog is still open.
                  if (inspect)
                      inspect(window);
                  // Posted, not sent, so this thread does not wait for whatever the dialog does on
                  // the click. answered_ therefore means that the click was posted, not that the
                  // dialog has closed.
                  PostMessageA(window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(window, buttonId)));
                  answered_ = true;
                  return;
              }
              Sleep(20);
          }
      }) {}

WindowAnswerer::~WindowAnswerer() {
    // The thread uses this object's members, so it must end first. If the window never appears,
    // this waits out the rest of the 60 seconds.
    thread_.join();
}

std::vector<int> visibleButtonIds(HWND dialog) {
    std::vector<int> ids;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = {};
        GetClassNameA(child, className, sizeof className);
        // Check boxes also have the class "Button" and are listed too. IsWindowVisible looks at
        // the parents as well, so a hidden dialog gives an empty list.
        if (lstrcmpiA(className, "Button") == 0 && IsWindowVisible(child))
            ids.push_back(GetDlgCtrlID(child));
    }
    return ids;
}

} // namespace test
