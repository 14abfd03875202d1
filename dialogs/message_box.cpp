// The suite's message box and assertion box, on the platform's standard message box. The
// library's style flags and answer codes number the platform's button sets, icons and answers.
#include "os/os.h"
#include "std32.h"

#include <cstdio>

namespace {

namespace os = std32::os;

// Only the button choice (bits 0 to 2) and the icon (bits 4 to 6) reach the platform; default
// button, modality and the other bits are dropped.
os::MessageButtons buttonsOf(int flags) {
    return static_cast<os::MessageButtons>(flags & 0x7);
}

os::Icon iconBitsOf(int flags) {
    return static_cast<os::Icon>((flags >> 4) & 0x7);
}

static_assert(os::MessageButtons{STD_MB_RETRYCANCEL} == os::MessageButtons::retryCancel &&
                  os::Icon{STD_MB_ICONINFORMATION >> 4} == os::Icon::information,
              "the style flags number the button sets and icons as os does");

// A box that could not be shown, or closed by a button the style flags cannot ask for, counts
// as OK.
int answerCode(os::Answer answer) {
    switch (answer) {
    case os::Answer::cancel:
        return STD_IDCANCEL;
    case os::Answer::abort:
        return STD_IDABORT;
    case os::Answer::retry:
        return STD_IDRETRY;
    case os::Answer::ignore:
        return STD_IDIGNORE;
    case os::Answer::yes:
        return STD_IDYES;
    case os::Answer::no:
        return STD_IDNO;
    case os::Answer::ok:
    case os::Answer::other:
        return STD_IDOK;
    }
    return STD_IDOK;
}

} // namespace

extern "C" {

int stdMessageBox(const char* text, const char* caption, int flags) {
    return answerCode(os::messageBox(text, caption, buttonsOf(flags), iconBitsOf(flags)));
}

// The text is cut to the 512-byte buffer when the expression or file name is very long.
void stdAssert(const char* expression, const char* file, int line) {
    char text[512];
    std::snprintf(text, sizeof text,
                  " %s file %s, line %d\n Continue (Yes),Breakpoint(No) or Cancel?",
                  expression ? expression : "", file ? file : "", line);
    switch (os::messageBox(text, "Assertion failed:", os::MessageButtons::yesNoCancel,
                           os::Icon::none)) {
    case os::Answer::yes:
        return;
    case os::Answer::no:
        // Raised inline, so that a debugger stops in stdAssert.
        os::breakpoint();
        return;
    default:
        os::exitProcess(0);
    }
}

} // extern "C"
