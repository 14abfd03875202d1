/*
 * Converts text between UTF-16 and the system's ANSI code page, and lowers the case of ANSI text
 * in place.
 */
#include "os/os.h"

#include <windows.h>

namespace std32::os {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

int wideToAnsi(const char16_t* source, int length, char* buffer, int capacity) {
    // A length of -1 means the source ends at its terminator, which is then converted too; with an
    // explicit length no terminator is added. A capacity of 0 only returns the size needed.
    return WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWCH>(source), length, buffer,
                               capacity, nullptr, nullptr);
}

int ansiToWide(const char* source, int length, char16_t* buffer, int capacity) {
    return MultiByteToWideChar(CP_ACP, 0, source, length, reinterpret_cast<LPWSTR>(buffer),
                               capacity);
}

void lowerCaseAnsi(std::string& text) {
    lowerCaseAnsi(text.data(), text.size());
}

void lowerCaseAnsi(char* text, std::size_t length) {
    if (length != 0)
        CharLowerBuffA(text, static_cast<DWORD>(length));
}

} // namespace std32::os
