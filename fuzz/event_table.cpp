// The event-type table file: any text loads without a fault, and every row it leaves is a
// template that is safe to print: nothing written through an argument (%n), no width or
// precision that cannot fit the formatting buffer or that is taken from an argument (*). Each
// row is then printed through the record formatter with more arguments than it asks for. The
// checks of the rows are written from the printf grammar, not from the library's refusal rule.
#include "fuzz_check.h"
#include "protocol/event_types.h"
#include "protocol/record_line.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// Every number inside a conversion (width, precision, argument position) fits the formatting
// buffer, and none is taken from an argument.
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
            if (number > std32::kFormatBufferSize)
                return false;
        }
        if (at < format.size())
            ++at;
    }
    return true;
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
    std32::EventTypeTable table;
    table.LoadEventTypes(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::int32_t number = 1; number <= std32::EventTypeTable::kFixedEvnCount; ++number) {
        const std32::PrtEventType& row = table.row(number);
        if (row.strTemplate.empty())
            continue;
        fuzz::require(!writesThroughAnArgument(row.strTemplate),
                      "a row holds a conversion that writes through its argument");
        fuzz::require(hasBoundedConversions(row.strTemplate),
                      "a row has a width or precision beyond the formatting buffer, or a *");
        // Argument positions ("%9$s") are the C library's own extension; the run-time the
        // DLL formats with has none, so such rows are not printed here.
        if (row.nParams > kArgumentCount || row.strTemplate.find('$') != std::string::npos)
            continue;
        std::string out;
        fuzz::require(formatWithEnoughArguments(row.strTemplate, out), "a row did not format");
        fuzz::require(out.size() < std32::kFormatBufferSize, "a record overran the buffer");
    }
    return 0;
}
