// Host verbs of the property store.
#include "hosts/host.h"

namespace {

using host::Args;
using host::print;
using host::text;

// The 1 is the number of arguments the verb takes, here the property's name.
const host::Verb getProperty("getprop", 1, [](const Args& args) {
    print("property=", HOST_EXPORT(stdGetProperty)(text(args[0])));
});
// Takes two arguments: the name, then the value.
const host::Verb setProperty("setprop", 2, [](const Args& args) {
    print("stored=", HOST_EXPORT(stdSetProperty)(text(args[0]), text(args[1])));
});

} // namespace
