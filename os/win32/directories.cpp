#include "os/os.h"
#include "os/win32/file_seam.h"

#include <windows.h>

#include <cstring>

namespace std32::os {

namespace {

void copyEntry(const WIN32_FIND_DATAA& data, FoundEntry& entry) {
    static_assert(sizeof entry.name == sizeof data.cFileName);
    std::memcpy(entry.name, data.cFileName, sizeof entry.name);
    entry.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

bool createDirectory(const char* path) {
    return CreateDirectoryA(path, nullptr) != FALSE;
}

bool removeDirectory(const char* path) {
    return RemoveDirectoryA(path) != FALSE;
}

void sleepMilliseconds(unsigned milliseconds) {
    seam::countWait();
    Sleep(milliseconds);
}

SearchStart findFirstEntry(const char* pattern, EntrySearch*& search, FoundEntry& entry) {
    WIN32_FIND_DATAA data;
    HANDLE handle = FindFirstFileA(pattern, &data);
    // Only "file not found" counts as an empty result; a missing directory in the pattern gives
    // another error and so counts as failed. Either way search and entry stay untouched and there
    // is nothing to close.
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? SearchStart::nothingMatches
                                                      : SearchStart::failed;
    search = static_cast<EntrySearch*>(handle);
    copyEntry(data, entry);
    return SearchStart::found;
}

// False stands both for the end of the listing and for an error; only the last error tells them
// apart.
bool findNextEntry(EntrySearch* search, FoundEntry& entry) {
    WIN32_FIND_DATAA data;
    if (!FindNextFileA(search, &data))
        return false;
    copyEntry(data, entry);
    return true;
}

void closeEntrySearch(EntrySearch* search) {
    FindClose(search);
}

DriveType driveType(char letter) {
    // The platform wants the root with its trailing backslash: the letter C becomes "C:\".
    const char root[] = {letter, ':', '\\', '\0'};
    switch (GetDriveTypeA(root)) {
    case DRIVE_NO_ROOT_DIR:
        return DriveType::noRootDirectory;
    case DRIVE_REMOVABLE:
        return DriveType::removable;
    case DRIVE_FIXED:
        return DriveType::fixed;
    case DRIVE_REMOTE:
        return DriveType::remote;
    case DRIVE_CDROM:
        return DriveType::optical;
    case DRIVE_RAMDISK:
        return DriveType::ramDisk;
    default:
        return DriveType::unknown;
    }
}

} // namespace std32::os
