// A host built the way the suite's programs are: by a compiler in MSVC mode, linked by an MSVC
// linker against std32.lib, with no C run-time of its own. It is compiled with another default
// convention than cdecl (stdcall on x86, as /Gz does; vectorcall on x64, as /Gv does), so every
// call and callback is right, and every name links, only because the header says cdecl. It runs in
// its own folder, prints one line per failed check and a summary, and exits with the number of
// failed checks.
#include "std32.h"

#include <stdarg.h>

// The few system functions the host calls. The MinGW headers do not compile in MSVC mode, and
// the Windows SDK's are not at hand.
extern "C" {
// Marked __stdcall, the convention of these system functions, so the declarations hold whatever
// default the compiler is given.
__declspec(dllimport) int __stdcall CloseHandle(void* handle);
__declspec(dllimport) int __stdcall CreateDirectoryA(const char* path, void* security);
__declspec(dllimport) void* __stdcall CreateFileA(const char* path, unsigned long access,
                                                  unsigned long share, void* security,
                                                  unsigned long disposition, unsigned long flags,
                                                  void* model);
__declspec(dllimport) int __stdcall DeleteFileA(const char* path);
__declspec(dllimport) void __stdcall ExitProcess(unsigned exitCode);
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall ReadFile(void* file, void* buffer, unsigned long size,
                                             unsigned long* read, void* overlapped);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* buffer, unsigned long size,
                                              unsigned long* written, void* overlapped);
// Variadic, so the caller has to clear the stack: cdecl, unlike the functions above.
__declspec(dllimport) int __cdecl wsprintfA(char* buffer, const char* format, ...);
}

namespace {

const unsigned long kStandardOutput = static_cast<unsigned long>(-11);
const unsigned long kGenericRead = 0x80000000UL;
const unsigned long kOpenExisting = 3;
// CreateFileA reports failure with this value, not with null.
void* const kInvalidHandle = reinterpret_cast<void*>(-1);

int checks = 0;
int failures = 0;

int length(const char* text) {
    int count = 0;
    while (text[count])
        ++count;
    return count;
}

// Stops at the first difference or at the end of first; "ab" against "abc" stops at 0 against 'c'
// and gives false.
bool same(const char* first, const char* second) {
    while (*first && *first == *second)
        ++first, ++second;
    return *first == *second;
}

// Writes straight to the system handle, as there is no C run-time to print with.
void say(const char* text) {
    unsigned long written = 0;
    WriteFile(GetStdHandle(kStandardOutput), text, length(text), &written, 0);
}

// A failed check does not stop the run. A caller that cannot go on after one, such as
// checkJournalFile without its file, has to return by itself.
void check(bool holds, const char* what) {
    ++checks;
    if (holds)
        return;
    ++failures;
    say("FAILED: ");
    say(what);
    say("\n");
}

// The console handler: keeps the last line and answers with a number of its own.
char lastLine[256];
const int kHandlerResult = 4711;

int STD32_CALL keepLine(const char* line) {
    int i = 0;
    // Stops at 255 characters so that the closing zero still fits.
    for (; line[i] && i < static_cast<int>(sizeof lastLine) - 1; ++i)
        lastLine[i] = line[i];
    lastLine[i] = 0;
    return kHandlerResult;
}

int STD32_CALL compareInts(const void* first, const void* second) {
    int a = *static_cast<const int*>(first);
    int b = *static_cast<const int*>(second);
    // Compares instead of subtracting, since a - b can overflow for values far apart.
    return a < b ? -1 : a > b ? 1 : 0;
}

// A host's own variadic functions pass their started argument lists on.
long sysPrtPassingOn(long number, ...) {
    // Variadic functions stay cdecl even under a stdcall default, because the caller alone knows
    // how much it pushed. va_start has to name the last fixed parameter.
    va_list arguments;
    va_start(arguments, number);
    long result = stdSysPrt(number, arguments);
    va_end(arguments);
    return result;
}

long prtPassingOn(tagStdPrtEvent* event, ...) {
    va_list arguments;
    va_start(arguments, event);
    long result = stdPrt(event, arguments);
    va_end(arguments);
    return result;
}

void checkConsoleAndErrno() {
    stdSetConsoleHandler(keepLine);
    check(stdConsole("%s=%d", "answer", 42) == kHandlerResult, "stdConsole returns the handler's");
    check(same(lastLine, "\nanswer=42"), "the handler receives the line");
    stdConsole_("%c%c", 'o', 'k');
    check(same(lastLine, "ok"), "the continuing line has no newline");

    check(stdOpen("missing.file", 0, 0) == -1, "stdOpen of a missing file fails");
    check(same(lastLine, "\nstdOpen('missing.file') failed {1}"), "stdOpen's line");
    check(stdGetErrno() == 2, "stdGetErrno tells ENOENT");
    // Detaches the handler, so that later checks run without it.
    stdSetConsoleHandler(0);
}

void checkErrorRecord() {
    // Zeroed first, so that the count of 1 at the end stands for this one error.
    stdSetErrorCount(0);
    stdSetError(77, "first text", "second text", 5, -6);
    static StdErrorInfo info;
    check(stdGetLastError(&info) == 1, "stdGetLastError finds the error");
    check(info.code == 77 && info.value1 == 5 && info.value2 == -6, "the record's numbers");
    check(same(info.text1, "first text") && same(info.text2, "second text"), "the record's texts");
    check(stdGetErrorCount() == 1, "stdGetErrorCount");
}

void checkCallbacksAndBuffers() {
    static int numbers[] = {5, 3, 9, 1, 7, 3};
    stdQsort(numbers, 6, sizeof numbers[0], compareInts);
    check(numbers[0] == 1 && numbers[1] == 3 && numbers[2] == 3 && numbers[3] == 5 &&
              numbers[4] == 7 && numbers[5] == 9,
          "stdQsort sorts by the comparator");

    const uint8_t row[] = {0x0F, 0xF0};
    uint32_t runs[9];
    // Read from the top bit, the row is four 0s, eight 1s and four 0s. The first word holds the
    // leading 4; the second packs the eight 1s into its upper half and the last four 0s into its
    // lower.
    check(stdBits2Ints(row, 2, runs) == 2 && runs[0] == 4 && runs[1] == ((8u << 16) | 4u),
          "stdBits2Ints");

    char* block = static_cast<char*>(stdMalloc(16));
    check(block != 0, "stdMalloc");
    // The fourth byte is the closing zero, which same needs after the reallocation.
    stdMemcpy(block, "abc", 4);
    block = static_cast<char*>(stdRealloc(block, 4096));
    check(block != 0 && same(block, "abc"), "stdRealloc keeps the content");
    stdFreeX(reinterpret_cast<void**>(&block));
    check(block == 0, "stdFreeX clears the pointer");

    check(stdSetProperty("colour", "blue") == 1 && same(stdGetProperty("colour"), "blue"),
          "the property store");
    check(stdAnsiToAscii(0xC0) == 0x80 && stdAsciiToAnsi(0x80) == 0xC0, "code-page conversion");
}

const char kJournal[] = "tmp\\std32_msvc_host.prt";

void checkJournal() {
    check(stdSysPrt(2, "ping") == 1, "stdSysPrt, variadic");
    check(sysPrtPassingOn(2, "passed on") == 1, "stdSysPrt, argument list");
    // The event number starts at 0 and is filled in by the first stdPrt. The second call passes
    // the same event, which must keep its 201.
    tagStdPrtEvent event = {"Document %s", 0, 0, 0};
    check(stdPrt(&event, "d1") == 1 && event.nEvnNo == 201, "stdPrt, variadic, registers 201");
    check(prtPassingOn(&event, "d2") == 1 && event.nEvnNo == 201, "stdPrt, argument list");
}

void checkJournalFile() {
    static char content[512];
    unsigned long size = 0;
    // The share mode admits other readers but no writers, so the open fails while a handle with
    // write access to the journal is still open.
    void* file = CreateFileA(kJournal, kGenericRead, 1, 0, kOpenExisting, 0, 0);
    check(file != kInvalidHandle, "the local journal exists");
    if (file == kInvalidHandle)
        return;
    // Leaves the last byte of the zeroed static buffer alone, so the content ends in a zero for
    // same. A journal that is too long shows in size.
    ReadFile(file, content, sizeof content - 1, &size, 0);
    CloseHandle(file);
    // One line for each journal call in checkJournal, numbered from 0 in call order, so a call
    // added there needs a line here. The lines of event 201 hold the argument without the format's
    // "Document".
    static const char expected[] = "#00000\tEvn=002\t\tping\r\n"
                                   "#00001\tEvn=002\t\tpassed on\r\n"
                                   "#00002\tEvn=201\t\td1\r\n"
                                   "#00003\tEvn=201\t\td2\r\n";
    check(size == sizeof expected - 1 && same(content, expected), "the journal's bytes");
}

} // namespace

extern "C" void __cdecl entry() {
    CreateDirectoryA("tmp", 0);
    DeleteFileA(kJournal);
    check(StdLoad() != 0, "StdLoad");
    checkConsoleAndErrno();
    checkErrorRecord();
    checkCallbacksAndBuffers();
    checkJournal();
    StdUnload();
    checkJournalFile();

    char summary[64];
    wsprintfA(summary, "%d of %d checks passed\n", checks - failures, checks);
    say(summary);
    ExitProcess(failures);
}
