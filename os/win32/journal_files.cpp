#include "os/os.h"
#include "os/win32/file_seam.h"

#include <cstdio>
#include <windows.h>

namespace std32::os {

namespace {

HANDLE handleOf(AppendFile* file) {
    return static_cast<HANDLE>(file);
}

// The platform takes a lock's start as two 32-bit halves: offset 0x100000002 becomes Offset 2 and
// OffsetHigh 1.
OVERLAPPED rangeStart(std::uint64_t offset) {
    OVERLAPPED start{};
    start.Offset = static_cast<DWORD>(offset);
    start.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return start;
}

} // namespace

// FILE_APPEND_DATA without FILE_WRITE_DATA makes every write go to the end of the file. Windows
// finds the end and writes there in one step; Wine takes two (it reads the file's size, then
// writes at that offset), so two processes can write at the same end and one overwrites the
// other: writers that share a file under Wine lock while they write (protocol/journal_append.cpp).
// The run-time's append mode takes two steps everywhere (a seek, then a write).
// FILE_READ_ATTRIBUTES lets the size be read.
AppendFile* openForAppend(const char* path) {
    if (seam::openFails())
        return nullptr;
    // Sharing deletion lets other processes rename or delete the file while this handle is open.
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : static_cast<AppendFile*>(file);
}

AppendFile* openKeepingName(const char* path) {
    if (seam::openFails())
        return nullptr;
    // Without FILE_SHARE_DELETE nobody can rename or delete the file while it is open, so the path
    // keeps naming this file. LockFileEx needs read or write access to the data, which
    // GENERIC_READ supplies.
    HANDLE file =
        CreateFileA(path, GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : static_cast<AppendFile*>(file);
}

// Returns at once instead of waiting when another handle holds an overlapping lock. The range may
// lie beyond the end of the file.
bool tryLockBytes(AppendFile* file, std::uint64_t offset, std::uint64_t length) {
    OVERLAPPED start = rangeStart(offset);
    return LockFileEx(handleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                      static_cast<DWORD>(length), static_cast<DWORD>(length >> 32),
                      &start) != FALSE;
}

bool appendFileSize(AppendFile* file, std::uint64_t& size) {
    LARGE_INTEGER bytes{};
    if (!GetFileSizeEx(handleOf(file), &bytes))
        return false;
    size = static_cast<std::uint64_t>(bytes.QuadPart);
    return true;
}

bool truncateFile(const char* path, std::uint64_t size) {
    // The wide sharing lets this open succeed beside handles from openForAppend and
    // openKeepingName.
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile cuts at the current file position, so the position has to be set first. A size
    // beyond the present end makes the file longer.
    bool cut = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return cut;
}

// The bytes go out in a single call, so that another process's append cannot land between them. A
// short write is neither continued nor undone: it returns false, and the part already written
// stays in the file.
bool appendOnce(AppendFile* file, std::string_view bytes) {
    DWORD written = 0;
    return WriteFile(handleOf(file), bytes.data(), static_cast<DWORD>(seam::writable(bytes.size())),
                     &written, nullptr) &&
           written == bytes.size();
}

void closeAppendFile(AppendFile* file) {
    CloseHandle(handleOf(file));
}

bool canOpenForReading(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace std32::os
