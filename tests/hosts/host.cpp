#include "hosts/host.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace host {
namespace {

struct VerbEntry {
    int arity;
    std::function<void(const Args&)> run;
};

// A local static, so the table exists when the first Verb registers, whatever order the source
// files are initialised in.
std::map<std::string, VerbEntry>& verbs() {
    static std::map<std::string, VerbEntry> table;
    return table;
}

HMODULE library = nullptr;

// A host that hangs with its output open, for the test of the runner's time-out.
const Verb sleepVerb("sleep", 1, [](const Args& args) {
    print("sleeping");
    Sleep(static_cast<DWORD>(std::stoul(args[0])));
});

// FreeLibrary without StdUnload, and the library loaded anew, as a program that loads its
// plug-ins on demand does.
const Verb freeLibrary("freelibrary", 0, [](const Args&) {
    FreeLibrary(library);
    library = nullptr;
});
const Verb loadLibrary("loadlibrary", 0, [](const Args&) {
    library = LoadLibraryA("std32.dll");
    print("loadlibrary=", library != nullptr);
});

} // namespace

Verb::Verb(const char* name, int arity, std::function<void(const Args&)> run) {
    // A second verb of the same name replaces the first.
    verbs()[name] = {arity, std::move(run)};
}

void* exported(const char* name) {
    FARPROC address = GetProcAddress(library, name);
    if (!address) {
        print("missing export ", name);
        std::exit(3);
    }
    return reinterpret_cast<void*>(address);
}

const char* text(const std::string& argument) {
    return argument == "(null)" ? nullptr : argument.c_str();
}

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace host

int main(int argc, char** argv) {
    host::library = LoadLibraryA("std32.dll");
    if (!host::library) {
        host::print("LoadLibrary failed ", GetLastError());
        return 2;
    }
    for (int i = 1; i < argc;) {
        auto verb = host::verbs().find(argv[i]);
        if (verb == host::verbs().end() || verb->second.arity > argc - 1 - i) {
            host::print("bad verb ", argv[i]);
            return 2;
        }
        host::Args args(argv + i + 1, argv + i + 1 + verb->second.arity);
        i += 1 + verb->second.arity;
        verb->second.run(args);
    }
    if (host::library)
        FreeLibrary(host::library);
    return 0;
}
