// The test host: a program of the suite in miniature. It loads std32.dll by name at run time,
// as the suite's programs do, and runs the verbs named on its command line in order: each verb
// is followed by its fixed number of arguments and prints what it learns on lines of its own.
//
// Each family of the library registers its verbs in a file of its own (verbs_<family>.cpp):
//
//     const host::Verb load("load", 0, [](const host::Args&) {
//         host::print("StdLoad=", HOST_EXPORT(StdLoad)());
//     });
//
// The argument "(null)" stands for a null string (host::text turns it into nullptr).
#pragma once

#include "std32.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace host {

using Args = std::vector<std::string>;

class Verb {
  public:
    Verb(const char* name, int arity, std::function<void(const Args&)> run);
};

// The library's export of that name; the host ends with exit code 3 when it is missing.
void* exported(const char* name);

template <class Function> Function fn(const char* name) {
    return reinterpret_cast<Function>(exported(name));
}

// The export of a function of the header, typed as the header declares it, so that a signature
// that drifts from the header fails to compile here. Unevaluated: the host never links the
// library.
#define HOST_EXPORT(name) host::fn<decltype(&::name)>(#name)
// One overload of the header, chosen by its type, under the name it is exported as.
#define HOST_OVERLOAD(type, name, exportName)                                                      \
    host::fn<decltype(static_cast<type>(&::name))>(exportName)

// The argument as a C string, or nullptr for "(null)".
const char* text(const std::string& argument);

// Prints the values one after another and a line feed, and flushes at once so that output
// survives a process that ends abruptly.
void printLine(const std::string& line);
template <class... Values> void print(const Values&... values) {
    std::ostringstream line;
    (line << ... << values);
    printLine(line.str());
}

} // namespace host
