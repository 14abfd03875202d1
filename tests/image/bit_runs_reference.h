// The run words of a one-bit image row computed pixel by pixel, exactly as the rule reads:
// what stdBits2Ints must agree with, and what its speed is measured against.
#pragma once

#include <cstdint>

namespace test {

inline int32_t runsPixelByPixel(const uint8_t* row, int32_t byteCount, uint32_t* runs) {
    uint32_t* current = runs;
    *current = 0;
    bool inSetRun = false;
    for (int32_t i = 0; i < byteCount; ++i) {
        const unsigned byte = row[i];
        for (int bit = 7; bit >= 0; --bit) {
            if (!(byte >> bit & 1)) {
                *current += 1;
                inSetRun = false;
            } else if (inSetRun) {
                *current += 0x10000;
            } else {
                *++current = 0x10000;
                inSetRun = true;
            }
        }
    }
    return current == runs ? 0 : static_cast<int32_t>(current - runs) + 1;
}

} // namespace test
