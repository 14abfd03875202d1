#include "os/os.h"

#include <windows.h>

namespace std32::os {

// A path that fills the whole buffer was cut; older systems and Wine then leave it without a
// terminator. It is a failure like any other.
std::size_t mainModulePath(char* buffer, std::size_t capacity) {
    if (capacity == 0)
        return 0;
    DWORD length = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(capacity));
    if (length == 0 || length >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    return length;
}

unsigned currentDirectory(char* buffer, unsigned capacity) {
    return GetCurrentDirectoryA(capacity, buffer);
}

bool setCurrentDirectory(const char* path) {
    return SetCurrentDirectoryA(path) != FALSE;
}

bool fullPath(const char* path, char* buffer, std::size_t capacity) {
    DWORD length = GetFullPathNameA(path, static_cast<DWORD>(capacity), buffer, nullptr);
    return length != 0 && length < capacity;
}

bool computerName(char (&name)[kComputerNameCapacity]) {
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) != FALSE;
}

void exitProcess(int code) {
    exit(code);
}

} // namespace std32::os
