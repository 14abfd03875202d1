// Letter case in the ASCII code, the suite's DOS Cyrillic code: the Latin letters as in ASCII,
// the Russian alphabet as in code page 866 (А..Я 0x80-0x9F, а..п 0xA0-0xAF, р..я 0xE0-0xEF).
// Ё and ё (0xF0, 0xF1) and the suite's other letters of the upper half keep their code.
#pragma once

#include "core/latin_letters.h"

namespace std32 {

constexpr unsigned char upperAscii(unsigned char c) {
    if (c >= 0xA0 && c <= 0xAF)
        return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xEF)
        return static_cast<unsigned char>(c - 0x50);
    return upperLatin(c);
}

constexpr unsigned char lowerAscii(unsigned char c) {
    if (c >= 0x80 && c <= 0x8F)
        return static_cast<unsigned char>(c + 0x20);
    if (c >= 0x90 && c <= 0x9F)
        return static_cast<unsigned char>(c + 0x50);
    return lowerLatin(c);
}

constexpr bool isCyrillicCapital(unsigned char c) {
    return c >= 0x80 && c <= 0x9F;
}

constexpr bool isCyrillicSmall(unsigned char c) {
    return (c >= 0xA0 && c <= 0xAF) || (c >= 0xE0 && c <= 0xEF);
}

} // namespace std32
