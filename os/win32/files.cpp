#include "os/os.h"
#include "os/win32/file_seam.h"

#include <io.h>
#include <windows.h>

namespace std32::os {

namespace {

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined:
// high 1 and low 2 give 0x100000002.
std::uint64_t joined(DWORD high, DWORD low) {
    return std::uint64_t{high} << 32 | low;
}

} // namespace

int openDescriptor(const char* path, int flags, int mode) {
    return _open(path, flags, mode);
}

int closeDescriptor(int handle) {
    return _close(handle);
}

int readDescriptor(int handle, void* buffer, unsigned count) {
    return _read(handle, buffer, count);
}

int writeDescriptor(int handle, const void* buffer, unsigned count) {
    return _write(handle, buffer, count);
}

long descriptorPosition(int handle) {
    return _tell(handle);
}

long seekDescriptor(int handle, long offset, int origin) {
    return _lseek(handle, offset, origin);
}

long descriptorLength(int handle) {
    return _filelength(handle);
}

int accessCheck(const char* path, int mode) {
    return _access(path, mode);
}

PathKind pathKind(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    // Any failure to read the attributes ends here, a refused access as well as an absent file.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::missing;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::directory : PathKind::file;
}

SystemFile* openSharedForReading(const char* path) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Sharing only reads makes the open fail while another handle has the file open for writing,
    // and keeps new writers out until this one is closed. Child processes can inherit the handle.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, &inheritable, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : static_cast<SystemFile*>(file);
}

bool lastWriteTime(SystemFile* file, std::uint64_t& time) {
    FILETIME written{};
    if (!GetFileTime(file, nullptr, nullptr, &written))
        return false;
    time = joined(written.dwHighDateTime, written.dwLowDateTime);
    return true;
}

FileStamp fileStamp(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return {};
    return {true, joined(data.nFileSizeHigh, data.nFileSizeLow),
            joined(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)};
}

// Counted in 100-nanosecond steps in UTC, the same scale as lastWriteTime and fileStamp, so the
// values can be compared directly.
std::uint64_t systemTime() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return joined(now.dwHighDateTime, now.dwLowDateTime);
}

void closeSystemFile(SystemFile* file) {
    CloseHandle(file);
}

// MoveFileA fails when the target already exists, which is what keeps the target.
bool moveFileKeepingTarget(const char* source, const char* target) {
    return MoveFileA(source, target) != FALSE;
}

bool copyFileReplacingTarget(const char* source, const char* target) {
    // A copy counts as one open and one whole write, so a test can make it fail at either step.
    if (seam::openFails() || seam::wholeWriteFails())
        return false;
    return CopyFileA(source, target, FALSE) != FALSE;
}

bool deleteFile(const char* path) {
    return DeleteFileA(path) != FALSE;
}

bool clearReadOnly(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesA(path, attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}) != FALSE;
}

// Opened without any access right and sharing everything, so that no one is disturbed; a folder
// opens only with backup semantics.
bool fileIdentity(const char* path, FileIdentity& identity) {
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    bool read = GetFileInformationByHandle(file, &information) != FALSE;
    CloseHandle(file);
    if (read)
        identity = {information.dwVolumeSerialNumber,
                    joined(information.nFileIndexHigh, information.nFileIndexLow)};
    return read;
}

// Read it straight after the failed call, since later platform calls may overwrite it.
std::uint32_t lastError() {
    return GetLastError();
}

void setLastError(std::uint32_t error) {
    SetLastError(error);
}

} // namespace std32::os
