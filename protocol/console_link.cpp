// The link to the suite's journal console, a window titled "PrtConsole". The library only
// finds the window and keeps the registered message's number; it sends nothing to it.
#include "protocol/console_link.h"

#include "os/os.h"
#include "std32.h"

namespace {

struct ConsoleLink {
    std32::os::Window* window = nullptr;
    unsigned message = 0;
};

ConsoleLink consoleLink;

} // namespace

namespace std32 {

void registerConsoleMessage() {
    consoleLink.window = nullptr;
    consoleLink.message = os::registerWindowMessage("SendTextToPrtConsole");
}

} // namespace std32

extern "C" {

// A window once found is kept, even after the console program has closed it, until
// stdPrtStopConsole forgets it.
long stdPrtStartConsole(void) {
    if (!consoleLink.window)
        consoleLink.window = std32::os::findTopLevelWindow("PrtConsole");
    return consoleLink.window ? 1 : 0;
}

void stdPrtStopConsole(void) {
    consoleLink.window = nullptr;
}

} // extern "C"
