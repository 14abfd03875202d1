// Modal dialogs from a module's template, with a procedure that passes initialisation, painting
// and commands on to the caller's handlers.
#include "os/os.h"

#include <windows.h>

namespace std32::os {

namespace {

struct DialogContext {
    const DialogHandlers* handlers;
    void* parameter;
};

HWND window(Window* handle) {
    return reinterpret_cast<HWND>(handle);
}

Window* handleOf(HWND window) {
    return reinterpret_cast<Window*>(window);
}

// The control's id is read from the low 12 bits of the command's identifier; the
// notification code above them is not looked at.
DialogCommand commandOf(WPARAM parameter) {
    int id = static_cast<int>(parameter & 0xFFF);
    return id == IDCANCEL ? DialogCommand{true, 0} : DialogCommand{false, id};
}

// Messages before the initialisation message (the font, for one) find no context yet and are
// left to the platform.
INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* context = reinterpret_cast<DialogContext*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        context->handlers->initialise(handleOf(dialog), context->parameter);
        return FALSE;
    }
    auto* context = reinterpret_cast<DialogContext*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!context)
        return FALSE;
    if (message == WM_PAINT) {
        // Drawn between the platform's erasing of the background (in BeginPaint) and the end of
        // the painting, so that no erase follows and wipes it out.
        PAINTSTRUCT painting;
        BeginPaint(dialog, &painting);
        context->handlers->paint(handleOf(dialog));
        EndPaint(dialog, &painting);
        return TRUE;
    }
    if (message == WM_COMMAND)
        context->handlers->command(handleOf(dialog), commandOf(wParam));
    return FALSE;
}

LPCSTR iconResource(Icon icon) {
    switch (icon) {
    case Icon::stop:
        return IDI_HAND;
    case Icon::question:
        return IDI_QUESTION;
    case Icon::exclamation:
        return IDI_EXCLAMATION;
    case Icon::information:
        return IDI_ASTERISK;
    case Icon::none:
        break;
    }
    return nullptr;
}

} // namespace

Module* moduleHandle(const char* name) {
    return reinterpret_cast<Module*>(GetModuleHandleA(name));
}

Window* activeWindow() {
    return handleOf(GetActiveWindow());
}

int runModalDialog(Module* module, int templateId, Window* owner, const DialogHandlers& handlers,
                   void* parameter) {
    DialogContext context{&handlers, parameter};
    return static_cast<int>(DialogBoxParamA(reinterpret_cast<HINSTANCE>(module),
                                            MAKEINTRESOURCEA(templateId), window(owner),
                                            dialogProcedure, reinterpret_cast<LPARAM>(&context)));
}

void endDialog(Window* dialog, int result) {
    EndDialog(window(dialog), result);
}

bool clientSize(Window* handle, int& width, int& height) {
    RECT client{};
    if (!GetClientRect(window(handle), &client))
        return false;
    width = client.right - client.left;
    height = client.bottom - client.top;
    return true;
}

void setWindowText(Window* handle, const char* text) {
    SetWindowTextA(window(handle), text);
}

Window* dialogItem(Window* dialog, int id) {
    return handleOf(GetDlgItem(window(dialog), id));
}

void setVisibleStyle(Window* handle, bool visible) {
    LONG style = GetWindowLongA(window(handle), GWL_STYLE);
    style = visible ? (style | WS_VISIBLE) : (style & ~WS_VISIBLE);
    SetWindowLongA(window(handle), GWL_STYLE, style);
}

void moveWindow(Window* handle, int x, int y, int width, int height) {
    MoveWindow(window(handle), x, y, width, height, TRUE);
}

int buttonCheck(Window* button) {
    return static_cast<int>(SendMessageA(window(button), BM_GETCHECK, 0, 0));
}

SystemIcon* loadSystemIcon(Icon icon) {
    LPCSTR resource = iconResource(icon);
    return resource ? reinterpret_cast<SystemIcon*>(LoadIconA(nullptr, resource)) : nullptr;
}

void drawIcon(Window* handle, SystemIcon* icon, int x, int y) {
    HDC context = GetDC(window(handle));
    if (!context)
        return;
    DrawIcon(context, x, y, reinterpret_cast<HICON>(icon));
    ReleaseDC(window(handle), context);
}

} // namespace std32::os
