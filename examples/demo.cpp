// A program of the suite in miniature: it loads std32.dll by name at run time, as the suite's
// programs do, and shows what the library offers. Run it from a suite folder (the program's
// folder with CONFIG beside it): scripts/demo.sh does that.
#include "std32.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// An export typed as std32.h declares it; an overload chosen by its type. decltype does not
// evaluate its operand, so the program needs no import library: it still loads the DLL by name.
#define TYPED_EXPORT(name) fn<decltype(&::name)>(#name)
#define TYPED_OVERLOAD(type, name, exportName) fn<decltype(static_cast<type>(&::name))>(exportName)

void showDirectories() {
    std::printf("home directory:     %s\n", TYPED_EXPORT(stdGetHomeDirectory)());
    std::printf("starting directory: %s\n", TYPED_EXPORT(stdGetStartingDirectory)());
    char current[MAX_PATH] = {};
    TYPED_EXPORT(stdGetCurrentDirectory)(sizeof current, current);
    std::printf("current directory:  %s\n", current);
    std::printf("computer name:      %s\n", TYPED_EXPORT(stdGetComputerName)());
}

void writeConsoleLine() {
    TYPED_EXPORT(stdSetConsoleFile)("tmp\\console.log");
    int length = TYPED_EXPORT(stdConsole)("demo: %ld pages scanned", 12L);
    std::printf("console line of %d characters written to tmp\\console.log\n", length);
}

void readAndWriteProfile() {
    auto setInt = TYPED_EXPORT(stdSetProfileInt);
    auto getInt = TYPED_EXPORT(stdGetProfileInt);
    int runs = getInt("demo.ini", "Demo", "Runs", 0, 0) + 1;
    setInt(runs, "demo.ini", "Demo", "Runs", 0);
    std::printf("..\\CONFIG\\demo.ini: Runs=%d\n", getInt("demo.ini", "Demo", "Runs", 0, -1));
}

// ---- Protocol journal: a transaction with a few events, then the journal files' lines.

// protocol.ini names the shared journal (all.prt in the program folder) and an event-type
// table whose type 15 is "Пользователь %s вошел в систему" (CP1251 bytes); StdLoad reads both.
void prepareJournalSettings() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string config = program;
    config = config.substr(0, config.rfind('\\')) + "\\..\\CONFIG\\";
    std::FILE* ini = std::fopen((config + "protocol.ini").c_str(), "w");
    std::FILE* table = std::fopen((config + "events.txt").c_str(), "w");
    if (!ini || !table)
        return;
    std::fputs("[Options]\nEvnTablePath=..\\CONFIG\\events.txt\nPath=all.prt\n", ini);
    std::fclose(ini);
    std::fputs("15\t\xcf\xee\xeb\xfc\xe7\xee\xe2\xe0\xf2\xe5\xeb\xfc %s \xe2\xee\xf8\xe5\xeb \xe2 "
               "\xf1\xe8\xf1\xf2\xe5\xec\xf3\n",
               table);
    std::fclose(table);
}

void printJournal(const char* path) {
    std::printf("-- %s\n", path);
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        wchar_t wide[4096];
        char utf8[8192];
        int length = MultiByteToWideChar(1251, 0, line, -1, wide, 4096);
        WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, sizeof utf8, nullptr, nullptr);
        std::printf("   %s", utf8);
    }
    std::fclose(file);
}

void writeJournal() {
    auto start = TYPED_EXPORT(stdPrtStartTransaction);
    auto end = TYPED_EXPORT(stdPrtEndTransaction);
    // The variadic overloads, under the names an MSVC-built program imports them by (its x64
    // names mark pointers 64-bit).
    auto sysPrt = TYPED_OVERLOAD(long (*)(long, ...), stdSysPrt, "?stdSysPrt@@YAJJZZ");
#ifdef _WIN64
    auto prt = TYPED_OVERLOAD(long (*)(tagStdPrtEvent*, ...), stdPrt,
                              "?stdPrt@@YAJPEAUtagStdPrtEvent@@ZZ");
#else
    auto prt =
        TYPED_OVERLOAD(long (*)(tagStdPrtEvent*, ...), stdPrt, "?stdPrt@@YAJPAUtagStdPrtEvent@@ZZ");
#endif
    start("oper1", "scan.exe");
    sysPrt(15L, "oper1");
    tagStdPrtEvent pageScanned{"page %i of %s scanned", 4, 0, 0};
    prt(&pageScanned, 1, "doc-4711");
    prt(&pageScanned, 2, "doc-4711");
    std::printf("host's event type registered as number %d\n", pageScanned.nEvnNo);
    end("oper1", "scan.exe");
    printJournal("tmp\\scan.prt");
    printJournal("all.prt");
}

// ---- end of the protocol journal

void showUtilities() {
    char text[] = "\xd1\xea\xe0\xed"; // "Скан" in code page 1251
    TYPED_EXPORT(stdStrAnsiToAscii)(text);
    std::printf(
        "\"\xd0\xa1\xd0\xba\xd0\xb0\xd0\xbd\" in the DOS Cyrillic code: %02X %02X %02X %02X\n",
        static_cast<unsigned char>(text[0]), static_cast<unsigned char>(text[1]),
        static_cast<unsigned char>(text[2]), static_cast<unsigned char>(text[3]));

    const char* found[16] = {};
    int count = TYPED_EXPORT(stdFindFile)(found, TYPED_EXPORT(stdGetHomeDirectory)(), "*.prt");
    for (int i = 0; i < count && i < 16; ++i)
        std::printf("found: %s\n", found[i]);

    int pages[] = {7, 3, 9, 1, 4};
    auto byValue = [](const void* a, const void* b) {
        return *static_cast<const int*>(a) - *static_cast<const int*>(b);
    };
    TYPED_EXPORT(stdQsort)(pages, 5, sizeof pages[0], byValue);
    std::printf("sorted: %d %d %d %d %d\n", pages[0], pages[1], pages[2], pages[3], pages[4]);

    const unsigned char row[] = {0x0F, 0xF0};
    unsigned runs[9] = {};
    int words = TYPED_EXPORT(stdBits2Ints)(row, 2, runs);
    std::printf("runs of the row 0F F0: %d words, %08X %08X\n", words, runs[0], runs[1]);
}

} // namespace

int main() {
    library = LoadLibraryA("std32.dll");
    if (!library) {
        std::printf("cannot load std32.dll (error %lu)\n", GetLastError());
        return 1;
    }
    prepareJournalSettings();
    std::printf("StdLoad: %d\n", TYPED_EXPORT(StdLoad)());
    showDirectories();
    writeConsoleLine();
    readAndWriteProfile();
    writeJournal();
    showUtilities();
    TYPED_EXPORT(StdUnload)();
    FreeLibrary(library);
    return 0;
}
