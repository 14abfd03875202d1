// The home directory (the host program's folder), the starting directory (current when the
// library was loaded), the current directory and the computer name.
#include "core/directories.h"
#include "core/path.h"
#include "os/os.h"
#include "std32.h"

#include <cstring>

namespace {

struct Directories {
    char home[std32::kPathCapacity] = {};
    char starting[std32::kPathCapacity] = {};
    char computerName[std32::os::kComputerNameCapacity] = {};
};

Directories directories;

} // namespace

namespace std32 {

// A current directory that cannot be read, or is too long for the buffer, leaves it empty.
void captureStartingDirectory() {
    std::memset(directories.starting, 0, sizeof directories.starting);
    unsigned length = os::currentDirectory(directories.starting, sizeof directories.starting);
    if (length == 0 || length >= sizeof directories.starting)
        directories.starting[0] = '\0';
}

} // namespace std32

extern "C" {

// Computed on the first request; a failed computation leaves it empty, so the next request
// tries again.
const char* stdGetHomeDirectory(void) {
    char* home = directories.home;
    if (home[0] != '\0')
        return home;
    if (std32::os::mainModulePath(home, sizeof directories.home) == 0)
        stdConsole("STD: GetModuleFileName failed");
    if (char* lastSeparator = std::strrchr(home, '\\'))
        *lastSeparator = '\0';
    return home;
}

// The home of a program at a drive's root is "C:", which names the drive's current directory:
// the root itself is meant.
int stdGoToHomeDirectory(void) {
    const char* home = stdGetHomeDirectory();
    return stdSetCurrentDirectory(std32::isDriveAlone(home) ? std32::joinPath(home, "").c_str()
                                                            : home);
}

const char* stdGetStartingDirectory(void) {
    return directories.starting;
}

// A negative size is taken as 0, which only asks for the size needed.
int stdGetCurrentDirectory(int size, char* buffer) {
    unsigned capacity = size > 0 ? static_cast<unsigned>(size) : 0;
    return static_cast<int>(std32::os::currentDirectory(buffer, capacity));
}

int stdSetCurrentDirectory(const char* path) {
    if (path && std32::os::setCurrentDirectory(path))
        return 1;
    stdConsole("stdSetCurrentDirectory('%s') failed", path ? path : "");
    return 0;
}

const char* stdGetComputerName(void) {
    char name[std32::os::kComputerNameCapacity] = {};
    if (std32::os::computerName(name))
        std::memcpy(directories.computerName, name, sizeof name);
    return directories.computerName;
}

} // extern "C"
