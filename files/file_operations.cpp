// Whole-file operations: existence, last-write order, move, copy and delete of one file, over
// the platform's file services.
#include "files/file_operations.h"

#include "core/path.h"
#include "os/os.h"
#include "std32.h"

#include <cstdint>
#include <string_view>

namespace std32 {

// The platform's own rule for device names decides, and nothing is opened to ask.
bool namesDevice(const char* path) {
    char full[kPathCapacity];
    if (!os::fullPath(path, full, sizeof full))
        return false;
    std::string_view text = full;
    return text.substr(0, kDevicePrefix.size()) == kDevicePrefix &&
           text.find('\\', kDevicePrefix.size()) == std::string_view::npos;
}

bool isExistingFile(const char* path) {
    return os::pathKind(path) == os::PathKind::file && !namesDevice(path);
}

int compareLastWriteTimes(const char* first, const char* second) {
    // Both opens are tried, and both files are closed whatever happened. The error of the first
    // failure is handed back to the caller, since the later calls may change the last error.
    os::SystemFile* firstFile = os::openSharedForReading(first);
    std::uint32_t failure = firstFile ? 0 : os::lastError();
    os::SystemFile* secondFile = os::openSharedForReading(second);
    bool opened = firstFile && secondFile;
    if (firstFile && !secondFile)
        failure = os::lastError();

    int result = kFileTimeUnavailable;
    std::uint64_t firstTime = 0;
    std::uint64_t secondTime = 0;
    if (opened) {
        if (os::lastWriteTime(firstFile, firstTime) && os::lastWriteTime(secondFile, secondTime))
            result = firstTime < secondTime ? -1 : firstTime > secondTime ? 1 : 0;
        else
            failure = os::lastError();
    }

    if (firstFile)
        os::closeSystemFile(firstFile);
    if (secondFile)
        os::closeSystemFile(secondFile);
    if (result == kFileTimeUnavailable)
        os::setLastError(failure);
    return result;
}

bool moveFile(const char* source, const char* target) {
    return os::moveFileKeepingTarget(source, target);
}

bool copyFile(const char* source, const char* target) {
    return os::copyFileReplacingTarget(source, target);
}

bool deleteFile(const char* path) {
    return os::deleteFile(path);
}

} // namespace std32

extern "C" {

int stdCheckFile(const char* path) {
    return std32::isExistingFile(path) ? 1 : 0;
}

int stdCmpFileTime(const char* first, const char* second) {
    return std32::compareLastWriteTimes(first, second);
}

int stdMoveFile(const char* source, const char* target) {
    return std32::moveFile(source, target) ? 1 : 0;
}

int stdCopyFile(const char* source, const char* target) {
    return std32::copyFile(source, target) ? 1 : 0;
}

int stdDeleteFile(const char* path) {
    return std32::deleteFile(path) ? 1 : 0;
}

} // extern "C"
