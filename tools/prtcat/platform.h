// What prtcat needs of the system it runs on, in one small file per system.
#pragma once

#include <cstddef>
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

// A command-line argument in the journal's code, or nothing when it has no such form. The
// arguments come in UTF-8 on Linux and in the system's ANSI code on Windows, which on the
// suite's machines is the journal's code itself.
std::optional<std::string> journalCodeOfArgument(const std::string& argument);

} // namespace prtcat::platform
