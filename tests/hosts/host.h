// The test host: a program of the suite in miniature. It loads std32.dll by name at run time,
// as the suite's programs do, and runs the verbs named on its command line in order: each verb
// is followed by its fixed number of arguments and prints what it learns on lines of its own.
//
// Each family of the library registers its verbs in a file of its own (verbs_<family>.cpp):
//
//     const host::Verb load("load", 0, [](const host::Args&) {
//         host::print("StdLoad=", host::fn<int (*)()>("StdLoad")());
//     });
//
// The argument "(null)" stands for a null string (host::text turns it into nullptr).
#pragma once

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
