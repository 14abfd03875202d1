// The platform's standard message box, with the library's button sets, icons and answers
// mapped to its style flags and results.
#include "os/os.h"

#include <windows.h>

namespace std32::os {

namespace {

UINT buttonsStyle(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::ok:
        return MB_OK;
    case MessageButtons::okCancel:
        return MB_OKCANCEL;
    case MessageButtons::abortRetryIgnore:
        return MB_ABORTRETRYIGNORE;
    case MessageButtons::yesNoCancel:
        return MB_YESNOCANCEL;
    case MessageButtons::yesNo:
        return MB_YESNO;
    case MessageButtons::retryCancel:
        return MB_RETRYCANCEL;
    case MessageButtons::cancelTryContinue:
        return MB_CANCELTRYCONTINUE;
    }
    // Reached only by a number that names no enumerator; it goes to the platform unchanged as a
    // style.
    return static_cast<UINT>(buttons);
}

UINT iconStyle(Icon icon) {
    switch (icon) {
    case Icon::none:
        return 0;
    case Icon::stop:
        return MB_ICONHAND;
    case Icon::question:
        return MB_ICONQUESTION;
    case Icon::exclamation:
        return MB_ICONEXCLAMATION;
    case Icon::information:
        return MB_ICONASTERISK;
    }
    // The platform's icon flags sit in bits 4 to 7, so an unnamed value is shifted there: 5
    // becomes 0x50 and leaves the button bits below it alone.
    return static_cast<UINT>(icon) << 4;
}

// A box that could not be shown gives 0, which ends up as other. So do the Try Again and Continue
// buttons of cancelTryContinue, whose results have no case here.
Answer answerOf(int result) {
    switch (result) {
    case IDOK:
        return Answer::ok;
    case IDCANCEL:
        return Answer::cancel;
    case IDABORT:
        return Answer::abort;
    case IDRETRY:
        return Answer::retry;
    case IDIGNORE:
        return Answer::ignore;
    case IDYES:
        return Answer::yes;
    case IDNO:
        return Answer::no;
    default:
        return Answer::other;
    }
}

} // namespace

// The box has no owner window, so it disables none of the program's windows; the call returns only
// once the box is answered or fails.
Answer messageBox(const char* text, const char* caption, MessageButtons buttons, Icon icon) {
    return answerOf(MessageBoxA(nullptr, text, caption, buttonsStyle(buttons) | iconStyle(icon)));
}

} // namespace std32::os
