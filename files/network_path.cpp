// Where a path lies (this machine, another one) and the network path by which the other
// machines of the suite reach a local file: a fixed drive is expected to be shared under the
// name of its drive letter, any other drive is reached through the user's persistent network
// connection recorded for its letter.
#include "core/guard.h"
#include "core/latin_letters.h"
#include "core/path.h"
#include "os/os.h"
#include "std32.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using std32::beginsWithDriveLetter;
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

bool beginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// What follows the long-path prefix in a long path of a share.
constexpr std::string_view kUncWord = "UNC\\";

// kUncWord in any letter case, as the platform takes it after the long-path prefix.
bool beginsWithUncWord(std::string_view path) {
    return path.size() >= kUncWord.size() &&
           std::equal(kUncWord.begin(), kUncWord.end(), path.begin(),
                      [](char word, char c) { return word == std32::upperLatin(c); });
}

// The form in which a path is judged: "/" taken as "\", a long path ("\\?\C:\data",
// "\\?\UNC\machine\share") as the path it stands for. Any other long path, and a device
// ("\\.\C:"), keeps its prefix: it names no folder of a drive or a machine.
std::string plainForm(std::string_view path) {
    std::string plain(path);
    std::replace(plain.begin(), plain.end(), '/', '\\');
    std::string_view text = plain;
    if (!beginsWith(text, std32::kLongPathPrefix))
        return plain;
    std::string_view rest = text.substr(std32::kLongPathPrefix.size());
    if (beginsWithUncWord(rest))
        return "\\\\" + std::string(rest.substr(kUncWord.size()));
    return beginsWithDriveLetter(rest) ? std::string(rest) : plain;
}

// A path that keeps a long-path or device prefix in its plain form.
bool isPrefixed(std::string_view plain) {
    return beginsWith(plain, std32::kLongPathPrefix) || beginsWith(plain, std32::kDevicePrefix);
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

// A path that would not fit in the caller's buffer is not produced: the cleared front stays,
// with no piece of the path written past it.
int finishNetPath(std32::BoundedText& path, char* result) {
    if (path.finish())
        return 1;
    std::memset(result, 0, kClearedBytes);
    return 0;
}

int writeNetPath(char* result, std::string_view prefix, std::string_view rest) {
    std32::BoundedText path(result, kResultCapacity);
    return finishNetPath(path << prefix << rest, result);
}

int fixedDriveNetPath(char* result, char letter, std::string_view rest) {
    char computer[std32::os::kComputerNameCapacity] = {};
    if (!std32::os::computerName(computer))
        return 0;
    const char shareName[] = {'\\', letter, '\0'};
    std32::BoundedText path(result, kResultCapacity);
    return finishNetPath(path << "\\\\" << computer << shareName << rest, result);
}

int connectedDriveNetPath(char* result, char letter, std::string_view rest) {
    char key[sizeof kPersistentConnections + 1] = {};
    std::memcpy(key, kPersistentConnections, sizeof kPersistentConnections);
    key[sizeof kPersistentConnections - 1] = letter;
    char remote[kRemotePathCapacity] = {};
    if (!std32::os::userSettingString(key, kRemotePath, remote, sizeof remote) || remote[0] == '\0')
        return 0;
    return writeNetPath(result, remote, rest);
}

// A path without a drive letter is taken from the home directory: a relative one from the
// directory itself, a rooted one from the root of its drive. False when the home directory gives
// no such start or the path would not fit.
bool fromHome(const char* path, char (&absolute)[std32::kPathCapacity]) {
    std::string_view home = stdGetHomeDirectory();
    std32::BoundedText text(absolute, sizeof absolute);
    if (std32::isPathSeparator(path[0])) {
        if (!beginsWithDriveLetter(home))
            return false;
        text << home.substr(0, 2) << path;
    } else {
        if (home.empty())
            return false;
        text << home << std32::separatorAfter(home) << path;
    }
    return text.finish();
}

// local is the caller's path in a buffer of this call, so that the caller's result buffer may
// have held it.
int netPathOf(char* result, const char* local) {
    bool prefixed = isPrefixed(local);
    if (beginsWithTwoBackslashes(local) && !prefixed)
        return std32::copyBounded(result, kResultCapacity, local) ? 1 : 0;
    std::memset(result, 0, kClearedBytes);
    // An empty path names no file; a device or a long path of another kind no folder.
    if (local[0] == '\0' || prefixed)
        return 0;

    if (!beginsWithDriveLetter(local)) {
        char absolute[std32::kPathCapacity];
        return fromHome(local, absolute) ? netPathOf(result, absolute) : 0;
    }

    std::string_view rest = std::string_view(local).substr(2);
    // A drive-relative path ("C:data", "C:") hangs on the drive's current directory, which no
    // network path can name.
    if (rest.empty() || !std32::isPathSeparator(rest.front()))
        return 0;
    char letter = static_cast<char>(std32::upperLatin(local[0]));
    if (std32::os::driveType(letter) == DriveType::fixed)
        return fixedDriveNetPath(result, letter, rest);
    return connectedDriveNetPath(result, letter, rest);
}

} // namespace

extern "C" {

int stdGetDirectoryInfo(const char* path) {
    if (path == nullptr)
        return STD_LOCATION_UNKNOWN;
    return std32::guarded(static_cast<int>(STD_LOCATION_UNKNOWN), [&]() -> int {
        std::string plain = plainForm(path);
        if (plain.size() < 2 || isPrefixed(plain))
            return STD_LOCATION_UNKNOWN;
        if (plain[1] == ':')
            return driveLocation(plain[0]);
        if (beginsWithTwoBackslashes(plain))
            return machineLocation(plain);
        return STD_LOCATION_UNKNOWN;
    });
}

int stdNetPathFromLocal(char* result, void* /*reserved*/, const char* local) {
    if (result == nullptr || local == nullptr)
        return 0;
    return std32::guarded(0, [&] {
        char path[std32::kPathCapacity];
        if (!std32::copyBounded(path, sizeof path, plainForm(local))) {
            std::memset(result, 0, kClearedBytes);
            return 0;
        }
        return netPathOf(result, path);
    });
}

} // extern "C"
