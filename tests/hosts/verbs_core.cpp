// Host verbs of the library frame: lifecycle, directories, dump settings, console, profiles,
// message box and assertion.
#include "hosts/host.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace {

using host::Args;
using host::print;
using host::text;

// Streaming a null char pointer is undefined behaviour, so null is printed as the same "(null)"
// that host::text accepts as input.
std::string orNull(const char* value) {
    return value ? value : "(null)";
}

// HOST_EXPORT looks the function up when the verb runs, so a missing export ends the host only if
// its verb is used.
const host::Verb load("load", 0, [](const Args&) { print("StdLoad=", HOST_EXPORT(StdLoad)()); });
const host::Verb unload("unload", 0, [](const Args&) { HOST_EXPORT(StdUnload)(); });

const host::Verb home("home", 0,
                      [](const Args&) { print("home=", HOST_EXPORT(stdGetHomeDirectory)()); });
const host::Verb starting("starting", 0, [](const Args&) {
    print("starting=", HOST_EXPORT(stdGetStartingDirectory)());
});
const host::Verb current("current", 0, [](const Args&) {
    // Zeroed, so that an empty string is printed if the call writes nothing.
    char buffer[260] = {};
    int length = HOST_EXPORT(stdGetCurrentDirectory)(sizeof buffer, buffer);
    print("current=", buffer, " length=", length);
});
const host::Verb changeDirectory("cd", 1, [](const Args& args) {
    // "cd (null)" passes a null pointer, not a directory of that name.
    print("cd=", HOST_EXPORT(stdSetCurrentDirectory)(text(args[0])));
});
const host::Verb goHome("gohome", 0,
                        [](const Args&) { print("gohome=", HOST_EXPORT(stdGoToHomeDirectory)()); });
const host::Verb computer("computer", 0, [](const Args&) {
    print("computer=", HOST_EXPORT(stdGetComputerName)());
});

// Prints nothing itself; a getdump later on the same command line can show the effect, since verbs
// share one process.
const host::Verb setDump("setdump", 1, [](const Args& args) {
    HOST_EXPORT(stdSetDumpName)(text(args[0]));
});
const host::Verb getDump("getdump", 1, [](const Args& args) {
    print("dump=", orNull(HOST_EXPORT(stdGetDumpName)(text(args[0]))));
});

const host::Verb consoleFile("consolefile", 1, [](const Args& args) {
    HOST_EXPORT(stdSetConsoleFile)(text(args[0]));
});
// The text is passed as a %s value, so percent signs in it are data.
const host::Verb console("console", 1, [](const Args& args) {
    print("console=", HOST_EXPORT(stdConsole)("%s", args[0].c_str()));
});
const host::Verb consoleContinued("console_", 1, [](const Args& args) {
    // As in console, the argument is a %s value and never the format itself.
    print("console_=", HOST_EXPORT(stdConsole_)("%s", args[0].c_str()));
});

const host::Verb getProfile("getprofile", 4, [](const Args& args) {
    char value[260] = {};
    // The fourth argument must begin with a decimal number, as std::stoi throws otherwise.
    int fitted = HOST_EXPORT(stdGetProfileString)(value, sizeof value, text(args[0]), text(args[1]),
                                                  text(args[2]), std::stoi(args[3]), "");
    print("profile=", value, " fitted=", fitted);
});
// The number is the fifth argument here, not the fourth as in getprofile, because one more text
// precedes it.
const host::Verb setProfile("setprofile", 5, [](const Args& args) {
    print("setprofile=",
          HOST_EXPORT(stdSetProfileString)(text(args[0]), text(args[1]), text(args[2]),
                                           text(args[3]), std::stoi(args[4])));
});

// Writes count keys, prefix followed by the number, each with the value "v".
const host::Verb setProfileKeys("setprofilekeys", 4, [](const Args& args) {
    auto set = HOST_EXPORT(stdSetProfileString);
    int failed = 0;
    for (int i = 0, count = std::stoi(args[3]); i < count; ++i)
        failed +=
            !set("v", args[0].c_str(), args[1].c_str(), (args[2] + std::to_string(i)).c_str(), 0);
    print("failed writes=", failed);
});

// The start line of processes that a test runs at once: signals the event named first, then
// waits for the one named second, which the test sets once every process has arrived.
const host::Verb gate("gate", 2, [](const Args& args) {
    HANDLE arrived = OpenEventA(EVENT_MODIFY_STATE, FALSE, args[0].c_str());
    HANDLE start = OpenEventA(SYNCHRONIZE, FALSE, args[1].c_str());
    bool started =
        arrived && start && SetEvent(arrived) && WaitForSingleObject(start, 60000) == WAIT_OBJECT_0;
    print("started=", started);
    if (arrived)
        CloseHandle(arrived);
    if (start)
        CloseHandle(start);
});

// Prints where stdAssert begins, then calls it.
const host::Verb assertion("assert", 0, [](const Args&) {
    auto assertFunction = HOST_EXPORT(stdAssert);
    // Printed and flushed before the call, so the address is in the output even if the call ends
    // the process. As an integer it appears in decimal.
    print("stdAssert=", reinterpret_cast<std::uintptr_t>(assertFunction));
    assertFunction("pages > 0", "scan.cpp", 42);
    // Appears only if stdAssert returns, so its absence tells that the process ended inside the
    // call.
    print("assert returned");
});

} // namespace
