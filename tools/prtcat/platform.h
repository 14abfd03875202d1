// What prtcat needs of the system it runs on, in one small file per system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace prtcat::platform {

// Standard input and output pass bytes unchanged (no CR LF translation).
void useBinaryStandardStreams();

// A descriptor for reading the file, or -1 with errno set.
int openForReading(const std::string& path);
constexpr int kStandardInput = 0;
// The number of bytes read, 0 at the end of what the file holds now, -1 with errno set.
long readSome(int descriptor, char* buffer, std::size_t capacity);
void closeFile(int descriptor);
// Whether the descriptor reads a regular file, which may grow; a pipe or a terminal is over
// once it is at its end.
bool isRegularFile(int descriptor);
// The size of the file now, or -1.
int64_t sizeOf(int descriptor);
// Reads the file from its start again; false with errno set.
bool rewind(int descriptor);
// Whether a file other than the one the descriptor reads now has the path: another was made
// under the name after the file was renamed away or deleted. False while the path names none.
// Windows does not let an open file be renamed or deleted, so there it is always false.
bool replacedSince(const std::string& path, int descriptor);

// Writes UTF-8 output to a console as the console needs it (wide characters on Windows,
// whatever the console's code page); null where standard output is no console or needs no
// such care, and the bytes go to standard output as they are.
using ConsoleWriter = bool (*)(const char* text, std::size_t length);
ConsoleWriter consoleWriter();

// A file name as the system gives it, in UTF-8: on Windows converted from the ANSI code page;
// on Linux as it is, where bytes that are not UTF-8 may remain.
std::string fileNameAsUtf8(const std::string& name);

// A command-line argument in the journal's code, or nothing when it has no such form. The
// arguments come in UTF-8 on Linux and in the system's ANSI code on Windows, which on the
// suite's machines is the journal's code itself.
std::optional<std::string> journalCodeOfArgument(const std::string& argument);

} // namespace prtcat::platform
