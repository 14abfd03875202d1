// The glyph tables: every character argument, whatever its bits above the low byte, gives a
// typeface group that is a short zero-terminated text in the library's memory, a comparison
// that says whether the other code is in that group, and the answers of its low byte.
#include "fuzz_check.h"
#include "std32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// No group holds more codes than the 256 there are.
constexpr std::size_t kLongestGroup = 256;

void checkCharacter(int character, int other) {
    int low = character & 0xFF;
    const char* group = stdTeskGetTypeface(character);
    fuzz::require(group != nullptr, "a typeface group is null");
    fuzz::require(strnlen(group, kLongestGroup + 1) <= kLongestGroup, "a group has no end");
    fuzz::require(group == stdTeskGetTypeface(low), "a group depends on the high bits");
    std::string_view codes(group);
    bool inGroup = codes.find(static_cast<char>(other)) != std::string_view::npos;
    fuzz::require(stdTeskCompareChar(character, other) == (inGroup ? 1 : 0),
                  "a comparison disagrees with the group");
    fuzz::require(stdTeskTypefaceChar(character) == stdTeskTypefaceChar(low),
                  "a representative depends on the high bits");
    fuzz::require(stdTeskIsCase(character) == stdTeskIsCase(low),
                  "a case class depends on the high bits");
    fuzz::require(stdTeskSetUpperCase(character) == stdTeskSetUpperCase(low) &&
                      stdTeskSetLowerCase(character) == stdTeskSetLowerCase(low),
                  "a fold depends on the high bits");
    fuzz::require(stdTeskIsCase(character) >= 0 && stdTeskIsCase(character) <= 2,
                  "a case class is out of range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    while (input.remaining_bytes() > 0) {
        int character = input.ConsumeIntegral<int>();
        int other = input.ConsumeIntegral<int>();
        checkCharacter(character, other);
    }
    return 0;
}
