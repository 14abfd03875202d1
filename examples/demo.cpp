// A program of the suite in miniature: it loads std32.dll by name at run time, as the suite's
// programs do, and shows what the library offers. Run it from a suite folder (the program's
// folder with CONFIG beside it): scripts/demo.sh does that.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

HMODULE library;

template <class Function> Function fn(const char* name) {
    FARPROC address = GetProcAddress(library, name);
    if (!address) {
        std::printf("std32.dll has no export %s\n", name);
        std::exit(1);
    }
    // Through void*: FARPROC's own type says nothing about the export's real one.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

void showDirectories() {
    std::printf("home directory:     %s\n", fn<const char* (*)()>("stdGetHomeDirectory")());
    std::printf("starting directory: %s\n", fn<const char* (*)()>("stdGetStartingDirectory")());
    char current[MAX_PATH] = {};
    fn<int (*)(int, char*)>("stdGetCurrentDirectory")(sizeof current, current);
    std::printf("current directory:  %s\n", current);
    std::printf("computer name:      %s\n", fn<const char* (*)()>("stdGetComputerName")());
}

void writeConsoleLine() {
    fn<void (*)(const char*)>("stdSetConsoleFile")("tmp\\console.log");
    int length = fn<int (*)(const char*, ...)>("stdConsole")("demo: %ld pages scanned", 12L);
    std::printf("console line of %d characters written to tmp\\console.log\n", length);
}

void readAndWriteProfile() {
    auto setInt = fn<int (*)(int, const char*, const char*, const char*, int)>("stdSetProfileInt");
    auto getInt = fn<int (*)(const char*, const char*, const char*, int, int)>("stdGetProfileInt");
    int runs = getInt("demo.ini", "Demo", "Runs", 0, 0) + 1;
    setInt(runs, "demo.ini", "Demo", "Runs", 0);
    std::printf("..\\CONFIG\\demo.ini: Runs=%d\n", getInt("demo.ini", "Demo", "Runs", 0, -1));
}

} // namespace

int main() {
    library = LoadLibraryA("std32.dll");
    if (!library) {
        std::printf("cannot load std32.dll (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("StdLoad: %d\n", fn<int (*)()>("StdLoad")());
    showDirectories();
    writeConsoleLine();
    readAndWriteProfile();
    fn<void (*)()>("StdUnload")();
    FreeLibrary(library);
    return 0;
}
