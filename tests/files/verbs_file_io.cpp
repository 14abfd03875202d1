// Host verbs of the traced file I/O.
#include "hosts/host.h"

#include <fcntl.h>
#include <string>

namespace {

using host::Args;
using host::print;

// Opens the file for reading.
const host::Verb open("fileopen", 1, [](const Args& args) {
    print("fileopen=", HOST_EXPORT(stdOpen)(args[0].c_str(), _O_RDONLY, 0));
});
const host::Verb tell("filetell", 1, [](const Args& args) {
    print("filetell=", HOST_EXPORT(stdTell)(std::stoi(args[0])));
});
// Opens the file for reading, asks for the position and closes it again.
const host::Verb tellFile("filetellfile", 1, [](const Args& args) {
    int handle = HOST_EXPORT(stdOpen)(args[0].c_str(), _O_RDONLY, 0);
    print("filetell=", HOST_EXPORT(stdTell)(handle));
    HOST_EXPORT(stdClose)(handle);
});
const host::Verb length("filelength", 1, [](const Args& args) {
    print("filelength=", HOST_EXPORT(stdFileLength)(std::stoi(args[0])));
});

} // namespace
