// Host verbs for the journal's records sent to a log collector: the host's process id, and
// two verbs through which a test and a running host take turns, by files.
#include "hosts/host.h"

#include <windows.h>

#include <string>

namespace {

constexpr DWORD kTurnTimeoutMs = 60000;

const host::Verb processId("pid", 0,
                           [](const host::Args&) { host::print("pid=", GetCurrentProcessId()); });

// Creates the file, empty.
const host::Verb touch("touch", 1, [](const host::Args& args) {
    HANDLE file = CreateFileA(args[0].c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    host::print("touch=", file != INVALID_HANDLE_VALUE);
    CloseHandle(file);
});

// Waits until the file exists, at most a minute.
const host::Verb waitForFile("waitfile", 1, [](const host::Args& args) {
    DWORD waited = 0;
    while (GetFileAttributesA(args[0].c_str()) == INVALID_FILE_ATTRIBUTES &&
           waited < kTurnTimeoutMs) {
        Sleep(20);
        waited += 20;
    }
    host::print("waitfile=", waited < kTurnTimeoutMs);
});

} // namespace
