/*
 * Converts text between a one-byte code and UTF-8 through two tables, both built from
 * stdAnsiToUnicode on first use and constant afterwards. Going out, each byte indexes a table of
 * ready-made UTF-8 sequences. Coming in, decodeUtf8 takes one character at a time and its code
 * point is looked up by binary search in the upper half; ASCII skips the search. The inward path
 * gives up the whole text at the first bad character instead of dropping or replacing it.
 */
#include "protocol/windows_cyrillic.h"

#include "std32.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace std32 {

namespace {

struct Utf8Char {
    char bytes[4];
    unsigned char length;
};

// Stops at three bytes, so the argument must be below 0x10000. U+0410 takes the middle branch:
// 0x410 >> 6 is 0x10, giving 0xD0, and the low six bits are 0x10, giving 0x90.
Utf8Char encode(uint32_t codePoint) {
    Utf8Char encoded{};
    if (codePoint < 0x80) {
        encoded.bytes[0] = static_cast<char>(codePoint);
        encoded.length = 1;
    } else if (codePoint < 0x800) {
        encoded.bytes[0] = static_cast<char>(0xC0 | codePoint >> 6);
        encoded.bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        encoded.length = 2;
    } else {
        encoded.bytes[0] = static_cast<char>(0xE0 | codePoint >> 12);
        encoded.bytes[1] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        encoded.bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        encoded.length = 3;
    }
    return encoded;
}

// The library's table turns control codes into "0" for its own callers; here they stay what
// they are, like the rest of ASCII.
const std::array<Utf8Char, 256>& utf8Table() {
    static const std::array<Utf8Char, 256> table = [] {
        std::array<Utf8Char, 256> built{};
        for (int byte = 0; byte < 256; ++byte)
            built[byte] = encode(byte < 0x80 ? byte : stdAnsiToUnicode(byte));
        return built;
    }();
    return table;
}

struct CodePoint {
    uint32_t codePoint;
    char byte;
};

// The upper half of the code by code point, sorted for a binary search.
const std::array<CodePoint, 128>& upperHalfByCodePoint() {
    static const std::array<CodePoint, 128> table = [] {
        std::array<CodePoint, 128> built{};
        for (int byte = 0x80; byte < 0x100; ++byte)
            built[byte - 0x80] = {stdAnsiToUnicode(byte), static_cast<char>(byte)};
        std::sort(built.begin(), built.end(),
                  [](const CodePoint& a, const CodePoint& b) { return a.codePoint < b.codePoint; });
        return built;
    }();
    return table;
}

} // namespace

// The shortest form only, as RFC 3629 has it: an overlong form ("\xC1\x81" for "A") would let
// one text pass for another, and a surrogate or a code point past U+10FFFF is no character.
bool decodeUtf8(std::string_view text, std::size_t& at, uint32_t& codePoint) {
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // text[at] is read unchecked, so the caller must pass at below text.size(); that also keeps
    // the subtraction below from wrapping.
    auto lead = static_cast<unsigned char>(text[at]);
    int following = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (following < 0 || lead > 0xF4 || text.size() - at - 1 < static_cast<std::size_t>(following))
        return false;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes.
    uint32_t decoded = following == 0 ? lead : lead & (0x3F >> following);
    for (int i = 1; i <= following; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        decoded = decoded << 6 | (next & 0x3F);
    }
    if (decoded < kSmallest[following] || decoded > 0x10FFFF ||
        (decoded >= 0xD800 && decoded <= 0xDFFF))
        return false;
    // Both outputs change only after the checks have passed, which is what leaves at in place on
    // failure.
    at += following + 1;
    codePoint = decoded;
    return true;
}

std::string_view utf8Of(unsigned char byte) {
    // A reference into the static table, not a copy: the returned view points at these bytes and
    // must outlive the call.
    const Utf8Char& encoded = utf8Table()[byte];
    return {encoded.bytes, encoded.length};
}

std::string utf8FromWindowsCyrillic(std::string_view text) {
    std::string converted;
    converted.reserve(text.size() * 2);
    for (char c : text)
        converted += utf8Of(static_cast<unsigned char>(c));
    return converted;
}

std::optional<char> windowsCyrillicByteOf(uint32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<char>(codePoint);
    const auto& table = upperHalfByCodePoint();
    auto found = std::lower_bound(
        table.begin(), table.end(), codePoint,
        [](const CodePoint& entry, uint32_t wanted) { return entry.codePoint < wanted; });
    // lower_bound gives the first entry not below the wanted one, so a character the code lacks
    // lands on a neighbour or on the end.
    if (found == table.end() || found->codePoint != codePoint)
        return std::nullopt;
    return found->byte;
}

std::optional<std::string> windowsCyrillicFromUtf8(std::string_view text) {
    std::string converted;
    for (std::size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        if (!decodeUtf8(text, at, codePoint))
            return std::nullopt;
        std::optional<char> byte = windowsCyrillicByteOf(codePoint);
        if (!byte)
            return std::nullopt;
        converted += *byte;
    }
    return converted;
}

} // namespace std32
