// Host verbs of the file search.
#include "hosts/host.h"

#include <string>
#include <vector>

namespace {

using host::Args;
using host::print;
using host::text;

// find ROOT PATTERN: prints found=<result>, then path=<match> for each match.
const host::Verb find("find", 2, [](const Args& args) {
    std::vector<const char*> results(1000, nullptr);
    int found = HOST_EXPORT(stdFindFile)(results.data(), text(args[0]), text(args[1]));
    print("found=", found);
    for (int i = 0; i < found; ++i)
        print("path=", results[i]);
});

} // namespace
