#include "os/os.h"

#include <windows.h>

namespace std32::os {

std::size_t mainModulePath(char* buffer, std::size_t capacity) {
    return GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(capacity));
}

unsigned currentDirectory(unsigned capacity, char* buffer) {
    return GetCurrentDirectoryA(capacity, buffer);
}

bool setCurrentDirectory(const char* path) {
    return SetCurrentDirectoryA(path) != FALSE;
}

bool computerName(char (&name)[kComputerNameCapacity]) {
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) != FALSE;
}

void exitProcess(int code) {
    exit(code);
}

} // namespace std32::os
