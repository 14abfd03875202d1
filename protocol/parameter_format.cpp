// The parameter part of a record: each conversion of the template formatted on its own into its
// own field, so that no argument can add a field or a line, and one field the formatter cannot
// take leaves the others in place.
#include "os/os.h"
#include "protocol/record_line.h"
#include "protocol/windows_cyrillic.h"
#include "std32.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

namespace std32 {

namespace {

// One process-wide buffer, as every field is formatted and copied out before the next one.
char formatBuffer[kFormatBufferSize];

// What a conversion takes from the argument list; the formatter is handed the same type.
enum class Argument {
    none,    // no conversion letter: the template ended inside the conversion
    unknown, // a letter or modifier the formatter gets no argument for
    integer, // int, and what is promoted to it
    longInteger,
    longLong,
    size,       // size_t and ptrdiff_t
    maxInteger, // intmax_t
    floating,
    longFloating,
    pointer, // %s, %p
    wideText,
    wideChar,
};

struct Conversion {
    std::string_view head;     // from "%" up to the length modifier
    std::string_view modifier; // the length modifier
    char letter = '\0';
    std::size_t end = 0; // where the text after the conversion begins
};

constexpr std::string_view kFlags = "-+ #0'";
constexpr std::string_view kLengthModifiers = "hlLqjzZtIw";

Conversion parseConversion(std::string_view piece) {
    Conversion conversion;
    std::size_t at = std::min(piece.find_first_not_of(kFlags, 1), piece.size());
    at = std::min(piece.find_first_not_of("0123456789*.", at), piece.size());
    std::size_t modifierStart = at;
    while (at < piece.size() && kLengthModifiers.find(piece[at]) != std::string_view::npos) {
        ++at;
        // I32 and I64: the digits belong to the modifier.
        if (piece[at - 1] == 'I' && (piece.substr(at, 2) == "64" || piece.substr(at, 2) == "32"))
            at += 2;
    }
    conversion.head = piece.substr(0, modifierStart);
    conversion.modifier = piece.substr(modifierStart, at - modifierStart);
    // A TAB there is the next field's separator or a kept TAB, never a letter.
    if (at < piece.size() && piece[at] != '\t') {
        conversion.letter = piece[at];
        ++at;
    }
    conversion.end = at;
    return conversion;
}

Argument integerArgument(std::string_view modifier) {
    if (modifier == "ll" || modifier == "q" || modifier == "L" || modifier == "I64")
        return Argument::longLong;
    if (modifier == "l")
        return Argument::longInteger;
    if (modifier == "I" || modifier == "z" || modifier == "Z" || modifier == "t")
        return Argument::size;
    if (modifier == "j")
        return Argument::maxInteger;
    if (modifier.empty() || modifier == "h" || modifier == "hh" || modifier == "I32")
        return Argument::integer;
    return Argument::unknown;
}

// %ls, %ws and %S (unless %hS) are wide text, %lc, %wc and %C (unless %hC) a wide character,
// as the run-time's formatter reads them.
bool isWide(char letter, std::string_view modifier) {
    if (modifier == "l" || modifier == "w")
        return true;
    return (letter == 'S' || letter == 'C') && modifier != "h";
}

Argument argumentOf(const Conversion& conversion) {
    if (conversion.head.find('*') != std::string_view::npos)
        return Argument::unknown;
    switch (conversion.letter) {
    case '\0':
        return Argument::none;
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return integerArgument(conversion.modifier);
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
#ifdef _WIN32
        // The run-time's long double is a double.
        return Argument::floating;
#else
        return conversion.modifier == "L" ? Argument::longFloating : Argument::floating;
#endif
    case 's':
    case 'S':
        return isWide(conversion.letter, conversion.modifier) ? Argument::wideText
                                                              : Argument::pointer;
    case 'c':
    case 'C':
        return isWide(conversion.letter, conversion.modifier) ? Argument::wideChar
                                                              : Argument::integer;
    case 'p':
        return Argument::pointer;
    default:
        return Argument::unknown;
    }
}

// A character in the journal's code page (Windows Cyrillic); "?" for one it lacks.
char journalByteOf(uint32_t codePoint) {
    return windowsCyrillicByteOf(codePoint).value_or('?');
}

bool isHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool isLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// Wide text in the journal's code page; a character the code page lacks, a surrogate pair
// included, becomes one "?".
std::string journalTextOf(const wchar_t* text) {
    std::string converted;
    for (; *text; ++text) {
        auto unit = static_cast<uint32_t>(*text);
        if (sizeof(wchar_t) == 2 && isHighSurrogate(unit) && isLowSurrogate(text[1])) {
            ++text;
            unit = 0x10000;
        }
        converted += journalByteOf(unit);
    }
    return converted;
}

int formatValue(char* buffer, std::size_t capacity, const char* format, ...) {
    va_list value;
    va_start(value, format);
    int length = os::formatText(buffer, capacity, format, value);
    va_end(value);
    return length;
}

// Formats one conversion with its argument, taken from the list, into the buffer: the length,
// or -1 when the formatter cannot take it. A conversion the formatter gets no argument for
// takes none from the list.
int formatConversion(const Conversion& conversion, Argument argument, va_list& arguments) {
    std::string format(conversion.head);
    if (argument != Argument::wideText && argument != Argument::wideChar)
        format.append(conversion.modifier);
    format += conversion.letter;
    char* out = formatBuffer;
    std::size_t capacity = sizeof formatBuffer;
    switch (argument) {
    case Argument::none:
        out[0] = '\0';
        return 0;
    case Argument::unknown:
        return -1;
    case Argument::integer:
        return formatValue(out, capacity, format.c_str(), va_arg(arguments, int));
    case Argument::longInteger:
        return formatValue(out, capacity, format.c_str(), va_arg(arguments, long));
    case Argument::longLong:
        return formatValue(out, capacity, format.c_str(), va_arg(arguments, long long));
    case Argument::size:
        return formatValue(out, capacity, format.c_str(), va_arg(arguments, std::size_t));
    case Argument::maxInteger:
        return formatValue(out, capacity, format.c_str(), va_arg(arguments, intmax_t));
    case Argument::floating:
        return formatValue(out, capacity, format.c_str(), va_arg(arguments, double));
    case Argument::longFloating:
        return formatValue(out, capacity, format.c_str(), va_arg(arguments, long double));
    case Argument::pointer:
        return formatValue(out, capacity, format.c_str(), va_arg(arguments, void*));
    case Argument::wideText: {
        const wchar_t* text = va_arg(arguments, const wchar_t*);
        format.back() = 's';
        return formatValue(out, capacity, format.c_str(),
                           text ? journalTextOf(text).c_str() : "(null)");
    }
    case Argument::wideChar: {
        auto unit = static_cast<uint32_t>(static_cast<wchar_t>(va_arg(arguments, int)));
        format.back() = 'c';
        return formatValue(out, capacity, format.c_str(), journalByteOf(unit));
    }
    }
    return -1;
}

// A separator is a TAB that the template put before a conversion: a TAB and a "%" that does not
// begin a literal "%%".
bool isSeparatorAt(std::string_view text, std::size_t at) {
    return text.substr(at, 2) == "\t%" && text.substr(at + 1, 2) != "%%";
}

// The text the template keeps after a conversion, with "%%" read as a percent sign; at moves to
// the next separator.
std::string literalAt(std::string_view parameterTemplate, std::size_t& at) {
    std::string literal;
    while (at < parameterTemplate.size() && !isSeparatorAt(parameterTemplate, at)) {
        literal += parameterTemplate[at];
        at += parameterTemplate.substr(at, 2) == "%%" ? 2 : 1;
    }
    return literal;
}

// Line breaks and TABs inside a field would end the record or move its later fields: each
// becomes a blank.
void blankLineBreaksAndTabs(std::string& field) {
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; },
        ' ');
}

void reportUnformattedField(const Conversion& conversion, int fieldNumber) {
    std::string text(conversion.head);
    text.append(conversion.modifier);
    if (conversion.letter)
        text += conversion.letter;
    stdSetError(1, "journal field cannot be formatted", text.c_str(), fieldNumber, 0);
}

// The position of the template's first field separator, or its size when it has none.
std::size_t firstSeparator(std::string_view parameterTemplate) {
    return isSeparatorAt(parameterTemplate, 0) ? 0 : parameterTemplate.size();
}

std::size_t fieldCount(std::string_view parameterTemplate) {
    std::size_t count = 0;
    for (std::size_t at = firstSeparator(parameterTemplate); at < parameterTemplate.size();
         ++count) {
        at += 1 + parseConversion(parameterTemplate.substr(at + 1)).end;
        literalAt(parameterTemplate, at);
    }
    return count;
}

} // namespace

// Each field is a TAB and the formatted conversion with the text the template keeps after it.
// The parameter part is cut to fit the formatting buffer, with room kept for the TAB of every
// field, so the record still has every field of its template and no more bytes than the buffer.
bool formatParameters(const std::string& parameterTemplate, va_list arguments, std::string& out) {
    if (parameterTemplate.empty())
        return false;
    va_list remaining;
    va_copy(remaining, arguments);
    std::string parameters;
    std::string field;
    std::size_t room =
        kFormatBufferSize - 1 - std::min(kFormatBufferSize - 1, fieldCount(parameterTemplate));
    std::size_t at = firstSeparator(parameterTemplate);
    // Text before the first separator is no field of the template's; it cannot arise from a
    // message text, and is left out.
    for (int fieldNumber = 1; at < parameterTemplate.size(); ++fieldNumber) {
        std::string_view piece = std::string_view(parameterTemplate).substr(at + 1);
        Conversion conversion = parseConversion(piece);
        int length = formatConversion(conversion, argumentOf(conversion), remaining);
        if (length < 0)
            reportUnformattedField(conversion, fieldNumber);
        // A field ends at a zero byte, as a %c of 0 puts there.
        field.assign(length < 0 ? "" : formatBuffer);
        at += 1 + conversion.end;
        field += literalAt(parameterTemplate, at);
        blankLineBreaksAndTabs(field);
        std::size_t kept = std::min(field.size(), room);
        parameters += '\t';
        parameters.append(field, 0, kept);
        room -= kept;
    }
    va_end(remaining);
    out = std::move(parameters);
    return true;
}

} // namespace std32
