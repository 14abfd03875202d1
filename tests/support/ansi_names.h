// Names in the system's ANSI code page, as the suite's programs hand them to the library, made
// and looked for on disk through the platform's ANSI calls and checked through its wide ones,
// so that a test sees what name really reached the file system. (The run-time's std::filesystem
// does not take narrow names in the ANSI code page.)
#pragma once

#include <windows.h>

#include <string>

namespace test {

inline std::wstring wideOf(const std::string& ansi) {
    int length =
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
    return wide;
}

// What the wide path names: 'd' a folder, 'f' a file, '-' nothing.
inline char kindOnDisk(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return '-';
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? 'd' : 'f';
}

// Makes the folder (its parent must exist) or writes the file by an ANSI name.
inline bool makeAnsiFolder(const std::string& path) {
    return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}
inline bool writeAnsiFile(const std::string& path, const std::string& content) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool wrote =
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
        written == content.size();
    return CloseHandle(file) && wrote;
}

} // namespace test
