/*
 * Hands descriptors straight to the POSIX calls, so a failure's -1 and errno reach the caller
 * unchanged.
 */
#include "tools/prtcat/platform.h"

#include "tools/prtcat/windows_cyrillic.h"

#include <fcntl.h>
#include <unistd.h>

namespace prtcat::platform {

// POSIX streams have no text mode, so there is nothing to switch.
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

std::optional<std::string> journalCodeOfArgument(const std::string& argument) {
    return windowsCyrillicFromUtf8(argument);
}

} // namespace prtcat::platform
