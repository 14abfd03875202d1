// Where a path lies (this machine, another one) and the network path by which the other
// machines of the suite reach a local file: a fixed drive is expected to be shared under the
// name of its drive letter, any other drive is reached through the user's persistent network
// connection recorded for its letter.
#include "core/latin_letters.h"
#include "core/path.h"
#include "os/os.h"
#include "std32.h"

#include <cstring>
#include <string_view>

namespace {

using std32::os::DriveType;

// The caller's result buffer holds a path: at least 260 bytes.
constexpr std::size_t kResultCapacity = std32::kPathCapacity;
// What is cleared before a translation, and so all a failed one leaves empty.
constexpr std::size_t kClearedBytes = 128;
constexpr std::size_t kRemotePathCapacity = 256;
// The user's record of persistent network-drive connections: one key per drive letter.
constexpr char kPersistentConnections[] = "Network\\Persistent\\";
constexpr char kRemotePath[] = "RemotePath";

bool beginsWithTwoBackslashes(std::string_view path) {
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

int driveLocation(char letter) {
    switch (std32::os::driveType(letter)) {
    case DriveType::remote:
        return STD_LOCATION_OTHER_MACHINE;
    case DriveType::unknown:
    case DriveType::noRootDirectory:
        return STD_LOCATION_UNKNOWN;
    default:
        return STD_LOCATION_THIS_MACHINE;
    }
}

// path begins with two backslashes; the machine is named up to the next backslash.
int machineLocation(std::string_view path) {
    std::string_view machine = path.substr(2);
    machine = machine.substr(0, machine.find('\\'));
    char computer[std32::os::kComputerNameCapacity] = {};
    if (!std32::os::computerName(computer))
        return STD_LOCATION_UNKNOWN;
    return machine == computer ? STD_LOCATION_THIS_MACHINE : STD_LOCATION_OTHER_MACHINE;
}

// A path that would not fit in the caller's buffer is not produced.
int writeNetPath(char* result, std::string_view prefix, std::string_view rest) {
    return (std32::BoundedText(result, kResultCapacity) << prefix << rest).finish() ? 1 : 0;
}

int fixedDriveNetPath(char* result, char letter, std::string_view rest) {
    char computer[std32::os::kComputerNameCapacity] = {};
    if (!std32::os::computerName(computer))
        return 0;
    const char shareName[] = {'\\', letter, '\0'};
    std32::BoundedText path(result, kResultCapacity);
    return (path << "\\\\" << computer << shareName << rest).finish() ? 1 : 0;
}

int connectedDriveNetPath(char* result, char letter, std::string_view rest) {
    char key[sizeof kPersistentConnections + 1] = {};
    std::memcpy(key, kPersistentConnections, sizeof kPersistentConnections);
    key[sizeof kPersistentConnections - 1] = letter;
    char remote[kRemotePathCapacity] = {};
    if (!std32::os::userSettingString(key, kRemotePath, remote, sizeof remote))
        return 0;
    return writeNetPath(result, remote, rest);
}

} // namespace

extern "C" {

int stdGetDirectoryInfo(const char* path) {
    if (path == nullptr || std::strlen(path) < 2)
        return STD_LOCATION_UNKNOWN;
    if (path[1] == ':')
        return driveLocation(path[0]);
    if (beginsWithTwoBackslashes(path))
        return machineLocation(path);
    return STD_LOCATION_UNKNOWN;
}

// A relative path is taken from the home directory. Each such step puts the home directory in
// front and the result must fit in a path, so even a home directory that is itself relative
// cannot recurse without end; an empty one is refused at once.
int stdNetPathFromLocal(char* result, void* reserved, const char* local) {
    if (result == nullptr || local == nullptr)
        return 0;
    if (beginsWithTwoBackslashes(local))
        return std32::copyBounded(result, kResultCapacity, local) ? 1 : 0;
    std::memset(result, 0, kClearedBytes);

    std32::PathParts parts = std32::splitPath(local);
    if (parts.drive.size() != 2 || !std32::isLatinLetter(parts.drive[0])) {
        const char* home = stdGetHomeDirectory();
        if (home[0] == '\0')
            return 0;
        char absolute[std32::kPathCapacity];
        std32::BoundedText path(absolute, sizeof absolute);
        if (!(path << home << std32::separatorAfter(home) << local).finish())
            return 0;
        return stdNetPathFromLocal(result, reserved, absolute);
    }

    // The parts after the drive lie one after another in the path: joined, they are its rest.
    std::string_view rest = std::string_view(local).substr(parts.drive.size());
    char letter = static_cast<char>(std32::upperLatin(parts.drive[0]));
    if (std32::os::driveType(letter) == DriveType::fixed)
        return fixedDriveNetPath(result, letter, rest);
    return connectedDriveNetPath(result, letter, rest);
}

} // extern "C"
