/*
 * Looks up a top-level window by title, whatever its class, and turns message names into
 * system-wide numbers.
 */
#include "os/os.h"

#include <windows.h>

namespace std32::os {

unsigned registerWindowMessage(const char* name) {
    return RegisterWindowMessageA(name);
}

Window* findTopLevelWindow(const char* title) {
    return reinterpret_cast<Window*>(FindWindowA(nullptr, title));
}

} // namespace std32::os
