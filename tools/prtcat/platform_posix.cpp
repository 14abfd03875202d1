/*
 * Thin wrappers over the POSIX descriptor calls, which leave errno as the system call set it;
 * bytes, file names and console output need no conversion here, and only command-line arguments
 * are recoded.
 */
#include "tools/prtcat/platform.h"

#include "tools/prtcat/windows_cyrillic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prtcat::platform {

void useBinaryStandardStreams() {}

int openForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY);
}

long readSome(int descriptor, char* buffer, std::size_t capacity) {
    return static_cast<long>(::read(descriptor, buffer, capacity));
}

void closeFile(int descriptor) {
    ::close(descriptor);
}

bool isRegularFile(int descriptor) {
    struct stat status;
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

int64_t sizeOf(int descriptor) {
    struct stat status;
    return ::fstat(descriptor, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

bool rewind(int descriptor) {
    return ::lseek(descriptor, 0, SEEK_SET) == 0;
}

bool replacedSince(const std::string& path, int descriptor) {
    // Device and inode together identify a file, since an inode number is unique only within its
    // device. While the path names nothing, stat fails and the result is false, so the old
    // descriptor stays in use.
    struct stat named, open;
    return ::stat(path.c_str(), &named) == 0 && ::fstat(descriptor, &open) == 0 &&
           (named.st_dev != open.st_dev || named.st_ino != open.st_ino);
}

ConsoleWriter consoleWriter() {
    return nullptr;
}

std::string fileNameAsUtf8(const std::string& name) {
    return name;
}

std::optional<std::string> journalCodeOfArgument(const std::string& argument) {
    return windowsCyrillicFromUtf8(argument);
}

} // namespace prtcat::platform
