// The operating-system services the library uses, one plain function each. Everything above
// this layer is free of platform headers; the Win32 implementation is in os/win32/. Each
// service is a thin call with no policy of its own: retries, texts and path rules stay with
// the units that own them.
#pragma once

#include <cstddef>
#include <string_view>

namespace std32::os {

// ---- process and directories
// Full path of the process's main executable into buffer; its length, 0 on failure.
std::size_t mainModulePath(char* buffer, std::size_t capacity);
// The current-directory query: length written, the size needed when too small, 0 on failure.
unsigned currentDirectory(unsigned capacity, char* buffer);
bool setCurrentDirectory(const char* path);
// The computer's name into buffer (capacity includes the terminator).
bool computerName(char* buffer, std::size_t capacity);

// ---- diagnostics
void debugOutput(const char* text);
// Appends text to a file opened in the run-time's text mode (line feeds become CR LF).
bool appendTextFile(const char* path, std::string_view text);

// ---- private profile files
unsigned profileString(const char* section, const char* key, const char* defaultText, char* buffer,
                       unsigned size, const char* path);
int profileInt(const char* section, const char* key, int defaultValue, const char* path);
bool writeProfileString(const char* section, const char* key, const char* value, const char* path);

// ---- user interface and process control
int messageBox(const char* text, const char* caption, unsigned style);
// Raises the processor's breakpoint exception here.
void breakpoint();
// Ends the process through the run-time's exit, running its exit handlers.
[[noreturn]] void exitProcess(int code);

} // namespace std32::os
