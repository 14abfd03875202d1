/*
 * Reads through the C run-time's descriptors in binary mode; in text mode Ctrl-Z would end the
 * input and CR LF would shrink to LF.
 */
#include "tools/prtcat/platform.h"

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace prtcat::platform {

void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

int openForReading(const std::string& path) {
    return _open(path.c_str(), _O_RDONLY | _O_BINARY);
}

long readSome(int descriptor, char* buffer, std::size_t capacity) {
    // _read rejects counts above INT_MAX, so a larger request becomes a short read.
    unsigned count = capacity > INT_MAX ? INT_MAX : static_cast<unsigned>(capacity);
    return _read(descriptor, buffer, count);
}

void closeFile(int descriptor) {
    _close(descriptor);
}

std::optional<std::string> journalCodeOfArgument(const std::string& argument) {
    return argument;
}

} // namespace prtcat::platform
