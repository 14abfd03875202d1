// Host verbs of the repeatable message box.
#include "hosts/host.h"

#include <windows.h>

#include <string>

namespace {

using host::Args;
using host::print;
using host::text;

using RptMessageBox = decltype(&stdRptMessageBox);

// rptbox TEXT CAPTION FLAGS KEY
const host::Verb rptBox("rptbox", 4, [](const Args& args) {
    print("rpt=", HOST_EXPORT(stdRptMessageBox)(text(args[0]), text(args[1]), std::stoi(args[2]),
                                                text(args[3])));
});

// rptboxrenamed DLL TEXT CAPTION FLAGS KEY: the library is unloaded and its copy DLL (a file
// of another name) loaded instead, so that no module is called "std32.dll".
const host::Verb rptBoxRenamed("rptboxrenamed", 5, [](const Args& args) {
    if (HMODULE original = GetModuleHandleA("std32.dll"))
        FreeLibrary(original);
    HMODULE copy = LoadLibraryA(args[0].c_str());
    FARPROC address = copy ? GetProcAddress(copy, "stdRptMessageBox") : nullptr;
    auto box = reinterpret_cast<RptMessageBox>(reinterpret_cast<void*>(address));
    if (!box) {
        print("cannot load ", args[0]);
        return;
    }
    print("std32.dll loaded=", GetModuleHandleA("std32.dll") != nullptr);
    print("rpt=", box(text(args[1]), text(args[2]), std::stoi(args[3]), text(args[4])));
});

} // namespace
