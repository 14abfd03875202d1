#include "os/os.h"

#include <cstdio>
#include <windows.h>

namespace std32::os {

// FILE_APPEND_DATA without FILE_WRITE_DATA makes every write go to the end of the file in one
// step; the run-time's append mode seeks and then writes, and another process can write in
// between.
AppendFile* openForAppend(const char* path) {
    HANDLE file =
        CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : static_cast<AppendFile*>(file);
}

bool appendOnce(AppendFile* file, std::string_view bytes) {
    DWORD written = 0;
    return WriteFile(static_cast<HANDLE>(file), bytes.data(), static_cast<DWORD>(bytes.size()),
                     &written, nullptr) &&
           written == bytes.size();
}

namespace {

OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

DWORD low(std::uint64_t length) {
    return static_cast<DWORD>(length);
}

DWORD high(std::uint64_t length) {
    return static_cast<DWORD>(length >> 32);
}

} // namespace

bool lockBytes(AppendFile* file, std::uint64_t offset, std::uint64_t length) {
    OVERLAPPED range = at(offset);
    return LockFileEx(static_cast<HANDLE>(file), LOCKFILE_EXCLUSIVE_LOCK, 0, low(length),
                      high(length), &range) != FALSE;
}

void unlockBytes(AppendFile* file, std::uint64_t offset, std::uint64_t length) {
    OVERLAPPED range = at(offset);
    UnlockFileEx(static_cast<HANDLE>(file), 0, low(length), high(length), &range);
}

void closeAppendFile(AppendFile* file) {
    CloseHandle(static_cast<HANDLE>(file));
}

bool canOpenForReading(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace std32::os
