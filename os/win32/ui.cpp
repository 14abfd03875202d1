/*
 * Shows an ownerless message box with the platform's own style flags and result numbers.
 */
#include "os/os.h"

#include <windows.h>

namespace std32::os {

int messageBox(const char* text, const char* caption, unsigned style) {
    return MessageBoxA(nullptr, text, caption, style);
}

} // namespace std32::os
