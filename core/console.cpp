// Console output: printf-style lines to the host's handler or, without one, to the debugger
// channel and the console file. Each call formats into a fixed 4096-byte buffer of its own and
// cuts longer messages; the console file is opened and closed for every line.
#include "core/path.h"
#include "os/os.h"
#include "std32.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <tuple>

namespace {

constexpr std::size_t kConsoleBuffer = 4096;

// The formatting buffer and one spare byte, which takes the newline that ends a line in the
// console file, so that no copy of the line is needed.
using LineBuffer = char[kConsoleBuffer + 1];

struct ConsoleState {
    StdConsoleHandler handler = nullptr;
    char file[std32::kPathCapacity] = {};
    void* outputFile = nullptr;
};

ConsoleState console;

// Formats into buffer (capacity bytes) and returns the length kept: the whole message or, when
// it is longer, as much as fits before the terminator.
int formatInto(char* buffer, std::size_t capacity, const char* format, va_list args) {
    return std::max(std32::os::formatText(buffer, capacity, format, args), 0);
}

// Appends the line ending at its terminator, with a newline in place of the terminator.
void appendToConsoleFile(char* line) {
    if (console.file[0] == '\0')
        return;
    std::size_t length = std::strlen(line);
    line[length] = '\n';
    // A line the file cannot take is lost: the console is where failures are told, so there is
    // nowhere left to tell this one.
    std::ignore = std32::os::appendTextFile(console.file, std::string_view(line, length + 1));
}

} // namespace

extern "C" {

void stdSetConsoleHandler(StdConsoleHandler handler) {
    console.handler = handler;
}

void stdSetConsoleFile(const char* path) {
    console.file[0] = '\0';
    if (path)
        std32::copyBounded(console.file, sizeof console.file, path);
}

void stdSetOutputFile(void* file) {
    console.outputFile = file;
}

int stdConsole(const char* format, ...) {
    if (!format)
        return 0;
    LineBuffer buffer;
    buffer[0] = '\n';
    va_list args;
    va_start(args, format);
    int length = formatInto(buffer + 1, kConsoleBuffer - 1, format, args);
    va_end(args);

    if (console.handler)
        return console.handler(buffer);
    char* message = buffer + 1;
    char* line = message[0] == '\n' ? message : buffer;
    std32::os::debugOutput(line);
    appendToConsoleFile(line);
    return length;
}

int stdConsole_(const char* format, ...) {
    if (!format)
        return 0;
    LineBuffer buffer;
    va_list args;
    va_start(args, format);
    int length = formatInto(buffer, kConsoleBuffer, format, args);
    va_end(args);

    if (console.handler)
        return console.handler(buffer);
    if (buffer[0] != '\n')
        std32::os::debugOutput("\n");
    std32::os::debugOutput(buffer);
    appendToConsoleFile(buffer);
    return length;
}

} // extern "C"
