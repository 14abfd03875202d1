// The layout file's integers: stored least significant byte first, whatever the machine's
// own order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace std32::layout {

// Stores the low `bytes` bytes of value at out; returns the address after them.
inline std::uint8_t* putLittleEndian(std::uint8_t* out, std::uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        *out++ = static_cast<std::uint8_t>(value >> (8 * i));
    return out;
}

inline std::uint8_t* putU16(std::uint8_t* out, std::uint16_t value) {
    return putLittleEndian(out, value, 2);
}

inline std::uint8_t* putU32(std::uint8_t* out, std::uint32_t value) {
    return putLittleEndian(out, value, 4);
}

} // namespace std32::layout
