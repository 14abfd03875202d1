// msvcrt's own printf formatting, as the suite's MSVC-built programs have it: taken from the
// DLL by name, since the test program's own printf functions may be MinGW's.
#pragma once

#include <windows.h>

#include <string>

namespace test {

template <class... Args> std::string msvcrtFormat(const char* format, Args... args) {
    using Snprintf = int(__cdecl*)(char*, size_t, const char*, ...);
    static const auto snprintf = reinterpret_cast<Snprintf>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "_snprintf")));
    char text[512] = {};
    snprintf(text, sizeof text - 1, format, args...);
    return text;
}

} // namespace test
