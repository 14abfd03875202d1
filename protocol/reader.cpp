// The reading side of the journal. It goes as far as checking that a journal can be opened;
// no records are read back.
#include "protocol/reader.h"

#include "core/path.h"
#include "os/os.h"
#include "std32.h"

#include <cstdint>

namespace {

// What a reader of records would fill; nothing fills it yet, so it is only released.
struct ParseState {
    char* text = nullptr;
    int32_t position = 0;
    int32_t lineStart = 0;
    int32_t length = 0;
};

ParseState parseState;

} // namespace

namespace std32 {

void resetParseState() {
    if (parseState.text)
        stdFree(parseState.text);
    parseState = ParseState{};
}

} // namespace std32

extern "C" {

// The path is made in a path buffer, not on the heap: a journal whose path does not fit cannot
// be opened anyway, and without memory the answer is the same as with it.
long stdPrtStartParsePrt(const char* name) {
    char path[std32::kPathCapacity];
    if (!(std32::BoundedText(path, sizeof path)
          << stdGetHomeDirectory() << "\\" << (name ? name : ""))
             .finish())
        return 0;
    if (!std32::os::canOpenForReading(path))
        return 0;
    std32::resetParseState();
    return 1;
}

// The event record is left as it is: there is no further event.
long stdPrtGetNextEvent(tagStdPrtEvent*) {
    std32::resetParseState();
    return 0;
}

} // extern "C"
