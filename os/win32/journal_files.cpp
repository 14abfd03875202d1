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

// Writers of the journal also hold a lock on a byte range far past any data while they write:
// where the platform's append takes two steps (Wine finds the end, then writes there), two
// processes could otherwise write at the same end. The range is never read or written, so
// the lock keeps out only other writers of the journal.
bool appendOnce(AppendFile* file, std::string_view bytes) {
    HANDLE handle = static_cast<HANDLE>(file);
    OVERLAPPED range{};
    range.OffsetHigh = 0x7fffffff;
    bool locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &range) != FALSE;
    DWORD written = 0;
    bool whole =
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    if (locked)
        UnlockFileEx(handle, 0, 1, 0, &range);
    return whole;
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
