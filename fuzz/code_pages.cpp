// The code-page conversions in their three forms: the string forms agree, byte for byte, with
// the one-character form, the zero-terminated ones stop at the terminator and the counted ones
// convert exactly their count (zero bytes included). Every text lies in a heap block of exactly
// its size, so a read or write past it is caught. The one-character forms are checked against
// the published code pages as the C library's iconv knows them: the Russian alphabet between
// 866 (the ASCII code) and 1251 (the ANSI code) both ways, and UTF-16 as 1251 gives it above the
// control codes (which give "0"), the undefined 0x98 giving U+0098.
#include "fuzz_check.h"
#include "std32.h"
#include "support/iconv_text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using ByteConversion = unsigned char (*)(int);
using StringConversion = void (*)(char*);
using CountedConversion = void (*)(char*, std::int32_t);

struct Direction {
    ByteConversion byte;
    StringConversion string;
    CountedConversion counted;
};

const Direction kDirections[] = {
    {stdAsciiToAnsi, stdStrAsciiToAnsi, stdStrNAsciiToAnsi},
    {stdAnsiToAscii, stdStrAnsiToAscii, stdStrNAnsiToAscii},
};

// One conversion through iconv; empty when iconv has no mapping for the text.
std::string convert(const char* from, const char* to, std::string text) {
    return test::iconvConverted(
               from, to, std::move(text),
               [](const char*, const char*) { fuzz::require(false, "iconv lacks a code page"); })
        .value_or("");
}

// The codes iconv settles: -1 where the code page leaves a code to the library's own rows.
struct PublishedCodes {
    int asciiToAnsi[256];
    int ansiToAscii[256];
    StdUnicodeChar ansiToUnicode[256];

    PublishedCodes() {
        std::fill(std::begin(asciiToAnsi), std::end(asciiToAnsi), -1);
        std::fill(std::begin(ansiToAscii), std::end(ansiToAscii), -1);
        const std::string letters = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                                    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
        const std::string ascii = convert("UTF-8", "CP866", letters);
        const std::string ansi = convert("UTF-8", "CP1251", letters);
        fuzz::require(ascii.size() == 66 && ansi.size() == 66, "iconv lacks the Russian letters");
        for (std::size_t i = 0; i < ascii.size(); ++i) {
            asciiToAnsi[static_cast<unsigned char>(ascii[i])] = static_cast<unsigned char>(ansi[i]);
            ansiToAscii[static_cast<unsigned char>(ansi[i])] = static_cast<unsigned char>(ascii[i]);
        }
        for (int c = 0; c < 256; ++c) {
            std::string unit = convert("CP1251", "UTF-16LE", std::string(1, static_cast<char>(c)));
            if (c < 0x20)
                ansiToUnicode[c] = '0';
            else if (c == 0x98)
                ansiToUnicode[c] = 0x98;
            else if (unit.size() == 2)
                ansiToUnicode[c] = static_cast<StdUnicodeChar>(
                    static_cast<unsigned char>(unit[0]) | static_cast<unsigned char>(unit[1]) << 8);
            else
                fuzz::require(false, "iconv has no UTF-16 for a 1251 code");
        }
    }
};

const PublishedCodes kPublished;

void checkPublished(unsigned char c) {
    if (kPublished.asciiToAnsi[c] >= 0)
        fuzz::require(stdAsciiToAnsi(c) == kPublished.asciiToAnsi[c],
                      "a Russian letter of 866 is not its 1251 code");
    if (kPublished.ansiToAscii[c] >= 0)
        fuzz::require(stdAnsiToAscii(c) == kPublished.ansiToAscii[c],
                      "a Russian letter of 1251 is not its 866 code");
    fuzz::require(stdAnsiToUnicode(c) == kPublished.ansiToUnicode[c],
                  "a 1251 code is not its published UTF-16");
}

// A block of exactly size bytes holding the first of them (zeros after the text's end).
std::unique_ptr<char[]> copyOf(const std::vector<char>& bytes, std::size_t size) {
    auto block = std::make_unique<char[]>(size);
    std::memcpy(block.get(), bytes.data(), std::min(size, bytes.size()));
    return block;
}

void checkByteCodes(const std::vector<char>& text, std::size_t length) {
    for (const Direction& direction : kDirections) {
        auto terminated = copyOf(text, length + 1);
        direction.string(terminated.get());
        auto counted = copyOf(text, text.size());
        direction.counted(counted.get(), static_cast<std::int32_t>(text.size()));
        for (std::size_t i = 0; i < text.size(); ++i) {
            unsigned char expected = direction.byte(static_cast<unsigned char>(text[i]));
            fuzz::require(static_cast<unsigned char>(counted[i]) == expected,
                          "a counted conversion differs from the byte one");
            if (i < length)
                fuzz::require(static_cast<unsigned char>(terminated[i]) == expected,
                              "a string conversion differs from the byte one");
        }
        fuzz::require(terminated[length] == '\0', "a string conversion moved its terminator");
    }
}

void checkUnicode(const std::vector<char>& text, std::size_t length, std::int32_t limit) {
    auto source = copyOf(text, length + 1);
    auto whole = std::make_unique<StdUnicodeChar[]>(length + 1);
    stdStrAnsiToUnicode(whole.get(), source.get());
    for (std::size_t i = 0; i < length; ++i)
        fuzz::require(whole[i] == stdAnsiToUnicode(static_cast<unsigned char>(text[i])),
                      "a string to UTF-16 differs from the byte one");
    fuzz::require(whole[length] == 0, "a string to UTF-16 is not terminated");

    // The source holds exactly the bytes the limit lets be read: the text and its terminator
    // when the text is shorter, otherwise limit bytes with no terminator.
    std::size_t bytes = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    std::size_t units = std::min(length, bytes);
    auto bounded = copyOf(text, length < bytes ? length + 1 : bytes);
    auto counted = std::make_unique<StdUnicodeChar[]>(units + 1);
    stdStrNAnsiToUnicode(counted.get(), bounded.get(), limit);
    for (std::size_t i = 0; i < units; ++i)
        fuzz::require(counted[i] == whole[i], "a counted UTF-16 conversion differs");
    fuzz::require(counted[units] == 0, "a counted UTF-16 conversion is not terminated");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    auto limit = input.ConsumeIntegralInRange<std::int32_t>(-2, 4096);
    std::vector<char> text = input.ConsumeRemainingBytes<char>();
    if (text.empty())
        text.push_back('\0');
    std::size_t length = strnlen(text.data(), text.size());
    for (char c : text)
        checkPublished(static_cast<unsigned char>(c));
    checkByteCodes(text, length);
    checkUnicode(text, length, limit);
    return 0;
}
