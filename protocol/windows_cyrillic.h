// Windows Cyrillic (code page 1251), the journals' code, to and from UTF-8, by the library's
// own code-page table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace std32 {

// The UTF-8 bytes of one byte of the code: ASCII as it is, the upper half as the library's
// table reads it.
std::string_view utf8Of(unsigned char byte);

// The code point of the UTF-8 character at text[at], moving at past it; false, with at where it
// was, for bytes that are not a well-formed character.
bool decodeUtf8(std::string_view text, std::size_t& at, uint32_t& codePoint);

// The code's byte of a character; nothing for one it lacks.
std::optional<char> windowsCyrillicByteOf(uint32_t codePoint);

std::string utf8FromWindowsCyrillic(std::string_view text);

// The text in the code; nothing when it is not UTF-8 or holds a character the code lacks.
std::optional<std::string> windowsCyrillicFromUtf8(std::string_view text);

} // namespace std32
