// The Latin letters of ASCII and their case: what drive letters and the file search's order of
// names fold, and the Latin half of the case of the suite's ASCII code.
#pragma once

namespace std32 {

constexpr unsigned char upperLatin(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

constexpr unsigned char lowerLatin(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

constexpr bool isLatinLetter(unsigned char c) {
    unsigned char capital = upperLatin(c);
    return capital >= 'A' && capital <= 'Z';
}

} // namespace std32
