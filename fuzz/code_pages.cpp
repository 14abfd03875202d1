// The code-page conversions in their three forms: the string forms agree, byte for byte, with
// the one-character form, the zero-terminated ones stop at the terminator and the counted ones
// convert exactly their count (zero bytes included). Every text lies in a heap block of exactly
// its size, so a read or write past it is caught.
#include "fuzz_check.h"
#include "std32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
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
    checkByteCodes(text, length);
    checkUnicode(text, length, limit);
    return 0;
}
