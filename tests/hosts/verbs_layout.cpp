// Host verbs of the layout writer.
#include "hosts/host.h"

#include <cstdint>
#include <string>

namespace {

using host::Args;
using host::print;
using host::text;

// Parses a full int, then keeps its low 16 bits: 32767 stays as it is, while 65535 becomes -1.
// Text without a leading number makes std::stoi throw.
std::int16_t coordinate(const std::string& argument) {
    return static_cast<std::int16_t>(std::stoi(argument));
}

// layoutrect NAME LEFT TOP RIGHT BOTTOM PAGE KIND VALUE
const host::Verb writeRect("layoutrect", 8, [](const Args& args) {
    StdLayoutRect rect{coordinate(args[1]), coordinate(args[2]), coordinate(args[3]),
                       coordinate(args[4])};
    // The rectangle goes by address and comes before the name, although NAME is the verb's first
    // argument.
    print("rect=", HOST_EXPORT(stdLayoutWriteRect)(&rect, text(args[0]), std::stoi(args[5]),
                                                   std::stoi(args[6]), std::stoi(args[7])));
});
// Here too "(null)" passes a null pointer as the name.
const host::Verb flush("layoutflush", 1, [](const Args& args) {
    print("flush=", HOST_EXPORT(stdLayoutFlush)(text(args[0])));
});
const host::Verb reset("layoutreset", 1, [](const Args& args) {
    print("reset=", HOST_EXPORT(stdLayoutReset)(text(args[0])));
});

} // namespace
