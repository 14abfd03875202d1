// The Latin letters of ASCII and their case, the only letters that the platform's names (drive
// letters, file names in the order the library gives them) are folded by.
#pragma once

namespace std32 {

constexpr unsigned char upperLatin(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

constexpr unsigned char lowerLatin(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

constexpr bool isLatinLetter(unsigned char c) {
    return upperLatin(c) >= 'A' && upperLatin(c) <= 'Z';
}

} // namespace std32
