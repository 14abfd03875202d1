// Glyph tables of the ASCII code: which characters print alike, for text recognition, which
// confuses the digit 0 with the letters O, the Latin and Cyrillic letters of one shape, and
// capitals with small letters that differ only in size. All tables are built by the compiler
// from their rules; the rows listed by hand are the likenesses no rule gives.
#include "std32.h"
#include "text/ascii_case.h"
#include "text/byte_table.h"

#include <array>
#include <string_view>

namespace {

using namespace std32;

constexpr bool isControl(int code) {
    return code < 0x20;
}

// ---- typeface groups

// Cyrillic letters whose group is the letter and its other case (capitals named; the small
// letters follow from them): Г Д Ж И Й Л П Ф Ц Ш Щ Ъ Ы Э Ю Я.
constexpr unsigned char kCaseGroupCapitals[] = {0x83, 0x84, 0x86, 0x88, 0x89, 0x8B, 0x8F, 0x94,
                                                0x96, 0x98, 0x99, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F};

// A group listed by hand, and every code that uses it (one string shared by all of them).
struct ListedGroup {
    const char* users;
    const char* group;
};

constexpr ListedGroup kListedGroups[] = {
    {"\x30\x6F\x8E\xAE", "\x30\x6F\x4F\xAE\x8E"}, // digit 0, o, O, о, О
    {"\x4F", "\x4F\x6F\x30\xAE\x8E"},             // O, o, digit 0, о, О
    {"\x31", "\x31\x6C\x49"},                     // digit 1, l, I
    {"\x49\x6C", "\x49\x6C\x31"},                 // I, l, digit 1
    {"\x32", "\x32\x5A\x7A"},                     // digit 2, Z, z
    {"\x5A", "\x5A\x7A\x32"},                     // Z, z, digit 2
    {"\x7A", "\x7A\x5A\x32"},                     // z, Z, digit 2
    {"\x33\x87", "\x33\xA7\x87"},                 // digit 3, з, З
    {"\xA7", "\xA7\x87\x33"},                     // з, З, digit 3
    {"\x34", "\x34\x97\xE7"},                     // digit 4, Ч, ч
    {"\x97\xE7", "\x97\xE7\x34"},                 // Ч, ч, digit 4
    {"\x35", "\x35\x53\x73"},                     // digit 5, S, s
    {"\x53", "\x53\x73\x35"},                     // S, s, digit 5
    {"\x73", "\x73\x53\x35"},                     // s, S, digit 5
    {"\x41", "\x41\x80"},                         // A, А
    {"\x80", "\x80\x41"},                         // А, A
    {"\x42", "\x42\x82"},                         // B, В
    {"\x82\xA2", "\x82\xA2\x42"},                 // В, в, B
    {"\x43", "\x43\x91\xE1\x63"},                 // C, С, с, c
    {"\x63\x91\xE1", "\x63\x43\xE1\x91"},         // c, C, с, С
    {"\x45", "\x45\x85"},                         // E, Е
    {"\x85", "\x85\x45"},                         // Е, E
    {"\x48", "\x48\x8D\xAD"},                     // H, Н, н
    {"\x8D", "\x8D\x48\xAD"},                     // Н, H, н
    {"\xAD", "\xAD\x8D\x48"},                     // н, Н, H
    {"\x4B", "\x4B\x8A\xAA"},                     // K, К, к
    {"\x8A", "\x8A\x4B\xAA"},                     // К, K, к
    {"\xAA", "\xAA\x8A\x4B"},                     // к, К, K
    {"\x4D", "\x4D\x8C\xAC"},                     // M, М, м
    {"\x8C", "\x8C\x4D\xAC"},                     // М, M, м
    {"\xAC", "\xAC\x8C\x4D"},                     // м, М, M
    {"\x50", "\x50\x70\x90\xE0"},                 // P, p, Р, р
    {"\x70\x90\xE0", "\x70\x50\xE0\x90"},         // p, P, р, Р
    {"\x54", "\x54\x92\xE2"},                     // T, Т, т
    {"\x92\xE2", "\x92\x54\xE2"},                 // Т, T, т
    {"\x55", "\x55\x75"},                         // U, u
    {"\x56", "\x56\x76"},                         // V, v
    {"\x57", "\x57\x77"},                         // W, w
    {"\x75", "\x75\x55"},                         // u, U
    {"\x76", "\x76\x56"},                         // v, V
    {"\x77", "\x77\x57"},                         // w, W
    {"\x58\x78\x95\xE5", "\x58\x78\x95\xE5"},     // X, x, Х, х
    {"\x59\x79\x93\xE3", "\x59\x79\xE3\x93"},     // Y, y, у, У
    {"\x61", "\x61\xA0"},                         // a, а
    {"\xA0", "\xA0\x61"},                         // а, a
    {"\x62", "\x62\x9C\xEC"},                     // b, Ь, ь
    {"\x9C\xEC", "\x9C\xEC\x62"},                 // Ь, ь, b
    {"\x65\xA5", "\x65\xA5"},                     // e, е
    {"\x67", "\x67\x39"},                         // g, digit 9
};

// The groups no row lists: the code alone, or the code and its other case; empty for the
// control codes.
struct OwnGroups {
    char text[256][3];
};

constexpr OwnGroups makeOwnGroups() {
    OwnGroups own{};
    for (int code = 0x20; code < 256; ++code)
        own.text[code][0] = static_cast<char>(code);
    for (unsigned char capital : kCaseGroupCapitals) {
        unsigned char small = lowerAscii(capital);
        own.text[capital][1] = static_cast<char>(small);
        own.text[small][1] = static_cast<char>(capital);
    }
    return own;
}

constexpr OwnGroups kOwnGroups = makeOwnGroups();

constexpr std::array<const char*, 256> makeTypefaceGroups() {
    std::array<const char*, 256> groups{};
    for (int code = 0; code < 256; ++code)
        groups[code] = kOwnGroups.text[code];
    for (const ListedGroup& listed : kListedGroups) {
        for (const char* user = listed.users; *user; ++user)
            groups[static_cast<unsigned char>(*user)] = listed.group;
    }
    return groups;
}

constexpr std::array<const char*, 256> kTypefaceGroups = makeTypefaceGroups();

// ---- representatives, case classes, folds

// The letters whose two cases have the same shape, told by the capital: in the Cyrillic
// alphabet all but А, Б and Е; in the Latin alphabet C O P S U V W X Y Z.
constexpr bool hasOneShapeForBothCases(unsigned char capital) {
    if (isCyrillicCapital(capital))
        return capital != 0x80 && capital != 0x81 && capital != 0x85;
    return std::string_view("COPSUVWXYZ").find(static_cast<char>(capital)) !=
           std::string_view::npos;
}

constexpr bool isSmallLetterFoldingUp(unsigned char code) {
    bool small = isCyrillicSmall(code) || (code >= 'a' && code <= 'z');
    return small && hasOneShapeForBothCases(upperAscii(code));
}

constexpr bool isCapitalFoldingDown(unsigned char code) {
    bool capital = isCyrillicCapital(code) || (code >= 'A' && code <= 'Z');
    return capital && hasOneShapeForBothCases(code);
}

constexpr ByteRow kRepresentativeRows[] = {
    {0x30, 0x8E}, // digit 0 -> О
    {0x4F, 0x8E}, // O -> О
    {0x6F, 0x8E}, // o -> О
    {0x33, 0x87}, // digit 3 -> З
    {0x87, 0x33}, // З -> digit 3
    {0xA7, 0x33}, // з -> digit 3
    {0x41, 0x80}, // A -> А
    {0x42, 0x82}, // B -> В
    {0x43, 0x91}, // C -> С
    {0x63, 0x91}, // c -> С
    {0x45, 0x85}, // E -> Е
    {0x48, 0x8D}, // H -> Н
    {0x4B, 0x8A}, // K -> К
    {0x4D, 0x8C}, // M -> М
    {0x50, 0x90}, // P -> Р
    {0x70, 0x90}, // p -> Р
    {0x54, 0x92}, // T -> Т
    {0x58, 0x95}, // X -> Х
    {0x78, 0x95}, // x -> Х
    {0x59, 0x93}, // Y -> У
    {0x79, 0x93}, // y -> У
    {0x61, 0xA0}, // a -> а
    {0x62, 0x9C}, // b -> Ь
    {0x65, 0xA5}, // e -> е
    {0x73, 0x53}, // s -> S
    {0x75, 0x55}, // u -> U
    {0x76, 0x56}, // v -> V
    {0x77, 0x57}, // w -> W
    {0x7A, 0x5A}, // z -> Z
};

// A Cyrillic small letter of the same shape as its capital stands for the capital; every other
// code not listed stands for itself.
constexpr ByteTable makeRepresentatives() {
    ByteTable table{};
    for (int code = 0x20; code < 256; ++code) {
        bool cyrillicFoldingUp = isCyrillicSmall(byte(code)) && isSmallLetterFoldingUp(byte(code));
        table[code] = cyrillicFoldingUp ? upperAscii(byte(code)) : byte(code);
    }
    applyRows(table, kRepresentativeRows);
    return table;
}

enum CaseClass : int8_t { kNoCase = 0, kSmall = 1, kCapitalHeight = 2 };

constexpr std::array<int8_t, 256> makeCaseClasses() {
    std::array<int8_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        unsigned char c = byte(code);
        if (c == '#' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || isCyrillicCapital(c) ||
            c == 0xF0) // Ё
            table[code] = kCapitalHeight;
        else if ((c >= 'a' && c <= 'z') || isCyrillicSmall(c) || c == 0xF1) // ё
            table[code] = kSmall;
    }
    return table;
}

// What both folds do besides the letters: a control code becomes a space and the quotation
// mark an apostrophe.
constexpr unsigned char foldOther(unsigned char code) {
    if (isControl(code))
        return ' ';
    return code == '"' ? '\'' : code;
}

constexpr ByteTable makeUpperFold() {
    ByteTable table{};
    for (int code = 0; code < 256; ++code) {
        unsigned char c = byte(code);
        table[code] = isSmallLetterFoldingUp(c) ? upperAscii(c) : foldOther(c);
    }
    return table;
}

constexpr ByteTable makeLowerFold() {
    ByteTable table{};
    for (int code = 0; code < 256; ++code) {
        unsigned char c = byte(code);
        table[code] = isCapitalFoldingDown(c) ? lowerAscii(c) : foldOther(c);
    }
    table['c'] = 'C'; // the table's one exception: small c gives the capital
    return table;
}

constexpr ByteTable kRepresentatives = makeRepresentatives();
constexpr std::array<int8_t, 256> kCaseClasses = makeCaseClasses();
constexpr ByteTable kUpperFold = makeUpperFold();
constexpr ByteTable kLowerFold = makeLowerFold();

} // namespace

extern "C" {

const char* stdTeskGetTypeface(int character) {
    return entry(kTypefaceGroups, character);
}

// The group's terminator is never a member, so a second character of 0 is in no group.
int32_t stdTeskCompareChar(int character, int other) {
    std::string_view group = stdTeskGetTypeface(character);
    return group.find(static_cast<char>(other)) != std::string_view::npos ? 1 : 0;
}

unsigned char stdTeskTypefaceChar(int character) {
    return entry(kRepresentatives, character);
}

int32_t stdTeskIsCase(int character) {
    return entry(kCaseClasses, character);
}

unsigned char stdTeskSetUpperCase(int character) {
    return entry(kUpperFold, character);
}

unsigned char stdTeskSetLowerCase(int character) {
    return entry(kLowerFold, character);
}

} // extern "C"
