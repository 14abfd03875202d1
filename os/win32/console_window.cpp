#include "os/os.h"

#include <windows.h>

namespace std32::os {

unsigned registerWindowMessage(const char* name) {
    return RegisterWindowMessageA(name);
}

WindowHandle findTopLevelWindow(const char* title) {
    return FindWindowA(nullptr, title);
}

} // namespace std32::os
