// Whole-file operations on paths, silent: the result tells the outcome, and after a failure the
// platform's last error (os::lastError) is the one the failing call left.
#pragma once

namespace std32 {

// The result of compareLastWriteTimes when either file cannot be opened.
constexpr int kFileTimeUnavailable = -2;

// True when the path names a device (NUL, COM1, C:\data\con.txt, \\.\C:): its full path is one
// of the device namespace with nothing below the device. Opening a device may act on it.
bool namesDevice(const char* path);
// True when the path names an existing file; neither a directory nor a device is one.
bool isExistingFile(const char* path);
// -1, 0 or 1 as the first file was last written earlier than, at the same time as or later
// than the second; kFileTimeUnavailable when either cannot be opened or its time read.
int compareLastWriteTimes(const char* first, const char* second);
// Fails when the target exists.
bool moveFile(const char* source, const char* target);
// Replaces an existing target.
bool copyFile(const char* source, const char* target);
// Fails on a read-only file: its attributes are left as they are.
bool deleteFile(const char* path);

} // namespace std32
