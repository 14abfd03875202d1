// Host verbs of the traced file I/O.
#include "hosts/host.h"

#include <fcntl.h>
#include <string>

namespace {

using host::Args;
using host::fn;
using host::print;

// Opens the file for reading.
const host::Verb open("fileopen", 1, [](const Args& args) {
    print("fileopen=",
          fn<int (*)(const char*, int, int)>("stdOpen")(args[0].c_str(), _O_RDONLY, 0));
});
const host::Verb tell("filetell", 1, [](const Args& args) {
    print("filetell=", fn<int (*)(int)>("stdTell")(std::stoi(args[0])));
});
// Opens the file for reading, asks for the position and closes it again.
const host::Verb tellFile("filetellfile", 1, [](const Args& args) {
    int handle = fn<int (*)(const char*, int, int)>("stdOpen")(args[0].c_str(), _O_RDONLY, 0);
    print("filetell=", fn<int (*)(int)>("stdTell")(handle));
    fn<int (*)(int)>("stdClose")(handle);
});
const host::Verb length("filelength", 1, [](const Args& args) {
    print("filelength=", fn<int (*)(int)>("stdFileLength")(std::stoi(args[0])));
});

} // namespace
