// The suite's message box and assertion box, on the platform's standard message box. The style
// flags and answer codes are the platform's own numbers.
#include "os/os.h"
#include "std32.h"

#include <cstdio>
#include <intrin.h>

namespace {

// Only the button choice (bits 0 to 2) and the icon (bits 4 to 6) reach the platform; default
// button, modality and the other bits are dropped.
constexpr unsigned kPassedStyleBits = 0x77;

int answerCode(int result) {
    return result >= STD_IDOK && result <= STD_IDNO ? result : STD_IDOK;
}

} // namespace

extern "C" {

int stdMessageBox(const char* text, const char* caption, int flags) {
    return answerCode(std32::os::messageBox(text, caption, flags & kPassedStyleBits));
}

// The text is cut to the 512-byte buffer when the expression or file name is very long.
void stdAssert(const char* expression, const char* file, int line) {
    char text[512];
    std::snprintf(text, sizeof text,
                  " %s file %s, line %d\n Continue (Yes),Breakpoint(No) or Cancel?",
                  expression ? expression : "", file ? file : "", line);
    switch (std32::os::messageBox(text, "Assertion failed:", STD_MB_YESNOCANCEL)) {
    case STD_IDYES:
        return;
    case STD_IDNO:
        // Raised here rather than in a system function, so that a debugger stops in stdAssert.
        __debugbreak();
        return;
    default:
        std32::os::exitProcess(0);
    }
}

} // extern "C"
