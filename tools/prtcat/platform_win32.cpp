/*
 * Wraps the C runtime's descriptor calls and converts text between the system's ANSI code, UTF-16
 * and UTF-8. Files and standard streams are put in binary mode, so the bytes counted while reading
 * can be compared with the size sizeOf reports. File names pass through UTF-16 on their way to
 * UTF-8, while arguments stay as they came.
 */
#include "tools/prtcat/platform.h"

#include "os/os.h"

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace prtcat::platform {

void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

int openForReading(const std::string& path) {
    return _open(path.c_str(), _O_RDONLY | _O_BINARY);
}

long readSome(int descriptor, char* buffer, std::size_t capacity) {
    // _read returns an int, so a larger request is cut to INT_MAX; the caller goes by the count
    // returned.
    unsigned count = capacity > INT_MAX ? INT_MAX : static_cast<unsigned>(capacity);
    return _read(descriptor, buffer, count);
}

void closeFile(int descriptor) {
    _close(descriptor);
}

bool isRegularFile(int descriptor) {
    struct _stati64 status;
    return _fstati64(descriptor, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

int64_t sizeOf(int descriptor) {
    struct _stati64 status;
    return _fstati64(descriptor, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

bool rewind(int descriptor) {
    return _lseeki64(descriptor, 0, SEEK_SET) == 0;
}

bool replacedSince(const std::string&, int) {
    return false;
}

namespace {

// UTF-16 to UTF-8, a surrogate pair as one character.
std::string utf8FromUtf16(const std::u16string& text) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate followed by a low one is joined, and ++i consumes the second unit: D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        char bytes[4];
        int following = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
        // The lead byte marks the length with its high bits, and each following byte carries six
        // bits. For 0x416, following is 1, so the bytes are 0xC0 | 0x10 = 0xD0 and 0x80 | 0x16 =
        // 0x96.
        bytes[0] = static_cast<char>(
            following == 0 ? c : ((0xFF << (7 - following)) & 0xFF) | (c >> (6 * following)));
        for (int k = 1; k <= following; ++k)
            bytes[k] = static_cast<char>(0x80 | ((c >> (6 * (following - k))) & 0x3F));
        utf8.append(bytes, static_cast<std::size_t>(following + 1));
    }
    return utf8;
}

} // namespace

// The writer hands out whole records, so a block never ends inside a character.
ConsoleWriter consoleWriter() {
    if (!std32::os::standardOutputIsConsole())
        return nullptr;
    return [](const char* text, std::size_t length) {
        return length <= INT_MAX && std32::os::writeUtf8ToConsole(text, static_cast<int>(length));
    };
}

// A file name is far shorter than an int can count.
std::string fileNameAsUtf8(const std::string& name) {
    std::u16string wide(name.size(), u'\0');
    int length = std32::os::ansiToWide(name.data(), static_cast<int>(name.size()), wide.data(),
                                       static_cast<int>(wide.size()));
    // The buffer starts with one unit per input byte and is cut to the count converted; zero or a
    // negative result gives an empty name.
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return utf8FromUtf16(wide);
}

std::optional<std::string> journalCodeOfArgument(const std::string& argument) {
    return argument;
}

} // namespace prtcat::platform
