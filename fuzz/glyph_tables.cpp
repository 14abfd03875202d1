// The glyph tables: every character argument, whatever its bits above the low byte, gives a
// typeface group that is a short zero-terminated text in the library's memory, a comparison
// that says whether the other code is in that group, and the answers of its low byte. The
// representative, the case class and both folds are checked against the rules of the tables,
// written here from their listing (ranges and the rows that differ), not from the library's.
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

// Both ends belong to the range.
bool in(int code, int first, int last) {
    return code >= first && code <= last;
}

// Takes a low byte, 0 to 0xFF. The single rows of the switch come before the ranges, and a code
// that no rule names represents itself, as 0x53 does.
int expectedRepresentative(int c) {
    if (c < 0x20)
        return 0;
    switch (c) {
    case 0x30:
    case 0x4F:
    case 0x6F:
        return 0x8E;
    case 0x33:
        return 0x87;
    // 0x33 and 0x87 stand for each other, so a representative need not be its own representative:
    // 0x33 gives 0x87, which gives 0x33 again.
    case 0x87:
    case 0xA7:
        return 0x33;
    case 0x41:
        return 0x80;
    case 0x42:
        return 0x82;
    case 0x43:
    case 0x63:
        return 0x91;
    case 0x45:
        return 0x85;
    case 0x48:
        return 0x8D;
    case 0x4B:
        return 0x8A;
    case 0x4D:
        return 0x8C;
    case 0x50:
    case 0x70:
        return 0x90;
    case 0x54:
        return 0x92;
    case 0x58:
    case 0x78:
        return 0x95;
    case 0x59:
    case 0x79:
        return 0x93;
    case 0x61:
        return 0xA0;
    case 0x62:
        return 0x9C;
    case 0x65:
        return 0xA5;
    case 0x73:
        return 0x53;
    case 0x75:
    case 0x76:
    case 0x77:
    case 0x7A:
        return c - 0x20;
    }
    // The gaps matter: 0xA7 has its own row above, and 0xA0, 0xA1 and 0xA5 fall through to
    // themselves. So 0xA2 gives 0x82, but 0xA0 stays 0xA0.
    if (in(c, 0xA2, 0xA4) || c == 0xA6 || in(c, 0xA8, 0xAF))
        return c - 0x20;
    if (in(c, 0xE0, 0xEF))
        return c - 0x50;
    return c;
}

// Digits and 0x23 count as class 2 together with the capitals; whatever neither test names,
// control codes included, is 0.
int expectedCaseClass(int c) {
    if (c == 0x23 || in(c, 0x30, 0x39) || in(c, 0x41, 0x5A) || in(c, 0x80, 0x9F) || c == 0xF0)
        return 2;
    if (in(c, 0x61, 0x7A) || in(c, 0xA0, 0xAF) || in(c, 0xE0, 0xEF) || c == 0xF1)
        return 1;
    return 0;
}

// The class does not decide the fold: 0x61 and 0xF1 are of class 1 and yet come back unchanged.
int expectedUpper(int c) {
    if (c < 0x20)
        return 0x20;
    if (c == 0x22)
        return 0x27;
    if (c == 0x63 || c == 0x6F || c == 0x70 || c == 0x73 || in(c, 0x75, 0x7A) ||
        in(c, 0xA2, 0xA4) || in(c, 0xA6, 0xAF))
        return c - 0x20;
    // This block lies 0x50 above its capitals, not 0x20: 0xE0 gives 0x90 and 0xEF gives 0x9F.
    if (in(c, 0xE0, 0xEF))
        return c - 0x50;
    return c;
}

int expectedLower(int c) {
    if (c < 0x20)
        return 0x20;
    if (c == 0x22)
        return 0x27;
    // With the row for 0x43 below, 0x43 and 0x63 change places, so lowering either of them twice
    // gives back the code it began with.
    if (c == 0x63)
        return 0x43;
    if (c == 0x43 || c == 0x4F || c == 0x50 || c == 0x53 || in(c, 0x55, 0x5A) ||
        in(c, 0x82, 0x84) || in(c, 0x86, 0x8F))
        return c + 0x20;
    if (in(c, 0x90, 0x9F))
        return c + 0x50;
    return c;
}

// The high-bit checks run before the table checks, so a failure that comes from the upper bits is
// reported as such and not as a wrong row.
void checkCharacter(int character, int other) {
    int low = character & 0xFF;
    const char* group = stdTeskGetTypeface(character);
    fuzz::require(group != nullptr, "a typeface group is null");
    // The scan may go one past the limit, so a group without a terminator yields 257 and fails
    // here, before the view below would run on in search of the end.
    fuzz::require(strnlen(group, kLongestGroup + 1) <= kLongestGroup, "a group has no end");
    // Compares addresses, not texts: both calls must return the same stored group.
    fuzz::require(group == stdTeskGetTypeface(low), "a group depends on the high bits");
    std::string_view codes(group);
    // Only the low byte of the other code counts, so 0x141 is looked up as 0x41. A low byte of 0
    // is in no group, as the view leaves out the terminator.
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
    fuzz::require(stdTeskTypefaceChar(character) == expectedRepresentative(low),
                  "a representative differs from the table");
    fuzz::require(stdTeskIsCase(character) == expectedCaseClass(low),
                  "a case class differs from the table");
    fuzz::require(stdTeskSetUpperCase(character) == expectedUpper(low),
                  "an upper fold differs from the table");
    fuzz::require(stdTeskSetLowerCase(character) == expectedLower(low),
                  "a lower fold differs from the table");
    // Holds in both directions: codes below 0x20 have an empty group, and every other code has at
    // least one member.
    fuzz::require((low < 0x20) == codes.empty(), "a group is empty unless the code is a control");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Each round uses up at least one byte, so the loop ends; an empty input checks nothing.
    while (input.remaining_bytes() > 0) {
        int character = input.ConsumeIntegral<int>();
        int other = input.ConsumeIntegral<int>();
        checkCharacter(character, other);
    }
    return 0;
}
