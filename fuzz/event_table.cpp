// The event-type table file. The oracle is a model of the table written here from the file's
// rules alone, without the library's line splitting, template derivation or refusal rule: the
// lines (CR, LF, CR LF; a leading UTF-8 byte-order mark skipped; the end at 0x1A), the number
// read as atoi reads it, the message text up to a second TAB, the template of its conversions
// each led by a TAB ("%%" a literal), the refused texts (%n, *, a width beyond the formatting
// buffer), the built-in system rows that a line may only restate, and flags 7 for the file's
// rows. The loaded table must hold exactly the model's rows 1 to 200. Besides, every row is a
// template that is safe to print: nothing written through an argument (%n), no width or
// precision that cannot fit the formatting buffer or that is taken from an argument (*). Each
// row is then printed through the record formatter with more arguments than it asks for.
#include "fuzz_check.h"
#include "protocol/event_types.h"
#include "protocol/record_line.h"

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// What may stand between "%" and the conversion's letter in the printf grammar of the C
// library and of the DLL's run-time.
constexpr std::string_view kModifiers = "-+ #0123456789.*$'hlLqjzZtIw";

// Whether a conversion writes through its argument: "%", then what the C library takes as flags,
// width, precision, length and argument position, then "n". Written from the printf grammar,
// not from the library's guard.
bool writesThroughAnArgument(std::string_view format) {
    for (std::size_t at = format.find('%'); at != std::string_view::npos;
         at = format.find('%', at)) {
        std::size_t letter = format.find_first_not_of(kModifiers, at + 1);
        if (letter == std::string_view::npos)
            return false;
        if (format[letter] == 'n')
            return true;
        at = letter + 1;
    }
    return false;
}

// The widest field a conversion may ask for: the parameter part of a record.
constexpr std::size_t kWidestField = 65535;

// Every number inside a conversion (width, precision, argument position) fits the parameter
// part, and none is taken from an argument.
bool hasBoundedConversions(std::string_view format) {
    for (std::size_t at = format.find('%'); at != std::string_view::npos;
         at = format.find('%', at)) {
        std::size_t number = 0;
        for (++at; at < format.size() && kModifiers.find(format[at]) != std::string_view::npos;
             ++at) {
            char c = format[at];
            if (c == '*')
                return false;
            bool digit = c >= '0' && c <= '9';
            number = digit ? number * 10 + static_cast<std::size_t>(c - '0') : 0;
            if (number > kWidestField)
                return false;
        }
        if (at < format.size())
            ++at;
    }
    return true;
}

// The model's row of one journal number.
struct ModelRow {
    std::string parameterTemplate;
    std::int32_t flags = 0;
    std::int32_t parameters = 0;
};

constexpr std::int32_t kRowCount = 200;
using ModelTable = std::array<ModelRow, kRowCount + 1>; // indexed by journal number, 0 unused

// The template of a message text: each conversion led by a TAB; a character is kept only inside
// a conversion, which an "s", "i" or "d" ends; "%%" is a literal percent sign, kept as it stands
// inside a conversion and counted as none.
ModelRow modelRowOf(std::string_view text, std::int32_t flags) {
    ModelRow row{{}, flags, 0};
    bool inside = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (c == '%' && at + 1 < text.size() && text[at + 1] == '%') {
            if (inside)
                row.parameterTemplate += "%%";
            ++at;
            continue;
        }
        if (c == '%') {
            row.parameterTemplate += "\t%";
            inside = true;
            ++row.parameters;
        } else if (inside) {
            row.parameterTemplate += c;
        }
        if (c == 's' || c == 'i' || c == 'd')
            inside = false;
    }
    return row;
}

// Whether a template holds a conversion that defines no type.
bool modelRefuses(std::string_view parameterTemplate) {
    return writesThroughAnArgument(parameterTemplate) || !hasBoundedConversions(parameterTemplate);
}

// The built-in system types by their templates, as the table of them gives them.
ModelTable systemRows() {
    ModelTable rows;
    const std::string four = "\t%s\t%s\t%s\t%s";
    rows[1] = {"\t%03i\t%i\t%s", 7, 3};
    rows[2] = {"\t%s", 0, 1};
    rows[3] = {four, 7, 4};
    rows[10] = {four, 7, 4};
    rows[11] = {four, 7, 4};
    rows[12] = {four + "\t%s", 7, 5};
    return rows;
}

bool isBuiltIn(std::int32_t number) {
    return (number >= 1 && number <= 3) || (number >= 10 && number <= 12);
}

// The journal number of a line's first field as atoi reads it (leading white space, a sign,
// the digits), with a number too large for any row kept out of range; 0 when out of range.
std::int32_t modelNumber(std::string_view field) {
    std::size_t at = 0;
    while (at < field.size() &&
           std::string_view(" \t\n\v\f\r").find(field[at]) != std::string_view::npos)
        ++at;
    bool negative = false;
    if (at < field.size() && (field[at] == '+' || field[at] == '-'))
        negative = field[at++] == '-';
    long long number = 0;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9' && number <= kRowCount; ++at)
        number = number * 10 + (field[at] - '0');
    if (negative || number < 1 || number > kRowCount)
        return 0;
    return static_cast<std::int32_t>(number);
}

using Definitions = std::vector<std::pair<std::int32_t, std::string>>;

// The model's rows after the table file's bytes, and the number and message text of each line
// that defined a row, in the file's order.
ModelTable modelTable(std::string_view bytes, Definitions& definitions) {
    ModelTable rows = systemRows();
    const ModelTable builtIn = rows;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::size_t end = bytes.find('\x1A');
    if (end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    while (!bytes.empty()) {
        std::size_t lineEnd = 0;
        while (lineEnd < bytes.size() && bytes[lineEnd] != '\r' && bytes[lineEnd] != '\n')
            ++lineEnd;
        std::string_view line = bytes.substr(0, lineEnd);
        std::size_t next = lineEnd;
        if (next < bytes.size())
            next += bytes.substr(next, 2) == "\r\n" ? 2 : 1;
        bytes.remove_prefix(next);
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        // The fields are C strings: a NUL byte ends each of them.
        std::string_view field = line.substr(0, tab);
        std::string_view text = line.substr(tab + 1);
        field = field.substr(0, field.find('\0'));
        text = text.substr(0, text.find_first_of(std::string_view("\t\0", 2)));
        std::int32_t number = modelNumber(field);
        if (number == 0)
            continue;
        ModelRow row = modelRowOf(text, 7);
        if (modelRefuses(row.parameterTemplate))
            continue;
        if (isBuiltIn(number) && row.parameterTemplate != builtIn[number].parameterTemplate)
            continue;
        rows[number] = row;
        definitions.emplace_back(number, text);
    }
    return rows;
}

// The system types, defined first; their texts are the library's own and not compared.
constexpr std::size_t kSystemDefinitions = 6;

// Requires the table loaded from the bytes, and the types it told of, to be the model's.
void requireTableIsModel(const std32::EventTypeTable& table, const Definitions& reported,
                         std::string_view bytes) {
    Definitions definitions{{1, ""}, {2, ""}, {3, ""}, {10, ""}, {11, ""}, {12, ""}};
    ModelTable rows = modelTable(bytes, definitions);
    fuzz::require(reported.size() == definitions.size(),
                  "the count of defined types differs from the model's");
    for (std::size_t at = 0; at < reported.size(); ++at) {
        fuzz::require(reported[at].first == definitions[at].first,
                      "a defined type's number differs from the model's");
        fuzz::require(at < kSystemDefinitions || reported[at].second == definitions[at].second,
                      "a defined type's message text differs from the model's");
    }
    for (std::int32_t number = 1; number <= kRowCount; ++number) {
        const std32::PrtEventType& row = table.row(number);
        fuzz::require(row.strTemplate == rows[number].parameterTemplate,
                      "a row's template differs from the model's");
        fuzz::require(row.nParams == rows[number].parameters,
                      "a row's parameter count differs from the model's");
        fuzz::require(row.nFlags == rows[number].flags, "a row's flags differ from the model's");
    }
    fuzz::require(table.lastEvnNo() == kRowCount, "the last number is not 200 after loading");
    fuzz::require(table.sysEvnCount() == 12, "the system type count is not 12");
    fuzz::require(table.loadedRowCount() ==
                      static_cast<std::int32_t>(definitions.size() - kSystemDefinitions),
                  "the count of loaded rows differs from the model's");
}

// Every argument points to the same text, followed by zeros so that a wide-text conversion
// also finds its end. The text is read-only: a conversion that writes through it stops the run.
alignas(16) const char kArgument[64] = "argument";
constexpr int kArgumentCount = 32; // as many as formatWithEnoughArguments passes

bool format(const std::string& parameterTemplate, std::string* out, ...) {
    va_list arguments;
    va_start(arguments, out);
    bool formatted = std32::formatParameters(parameterTemplate, arguments, *out);
    va_end(arguments);
    return formatted;
}

bool formatWithEnoughArguments(const std::string& parameterTemplate, std::string& out) {
    const char* a = kArgument;
    return format(parameterTemplate, &out, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a,
                  a, a, a, a, a, a, a, a, a, a, a, a, a);
}

} // namespace

// AddressSanitizer's printf checker stops the program at conversions it does not know, such
// as "%\t", which the template rule makes of ordinary texts ("100%\t"); the C library prints
// them as they stand. The arguments it would check are the target's own, all readable.
extern "C" const char* __asan_default_options() {
    return "check_printf=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std32::EventTypeTable table;
    Definitions reported;
    table.LoadEventTypes(bytes, [&reported](std::int32_t number, std::string_view text) {
        reported.emplace_back(number, text);
    });
    requireTableIsModel(table, reported, bytes);
    for (std::int32_t number = 1; number <= std32::EventTypeTable::kFixedEvnCount; ++number) {
        const std32::PrtEventType& row = table.row(number);
        if (row.strTemplate.empty())
            continue;
        fuzz::require(!writesThroughAnArgument(row.strTemplate),
                      "a row holds a conversion that writes through its argument");
        fuzz::require(hasBoundedConversions(row.strTemplate),
                      "a row has a width or precision beyond the formatting buffer, or a *");
        // Argument positions ("%9$s") are the C library's own extension; the run-time the
        // DLL formats with has none, so such rows are not printed here. A long double ("%Le")
        // is read from the stack only, two pointer places at a time, while up to six of the
        // pointers travel in registers: a row is printed when the pointers on the stack cover
        // two places for each of its conversions.
        if (2 * row.nParams > kArgumentCount - 6 || row.strTemplate.find('$') != std::string::npos)
            continue;
        std::string out;
        fuzz::require(formatWithEnoughArguments(row.strTemplate, out), "a row did not format");
        fuzz::require(out.size() < std32::kFormatBufferSize, "a record overran the buffer");
    }
    return 0;
}
