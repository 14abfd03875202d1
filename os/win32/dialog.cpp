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

// Messages before the initialisation message (the font, for one) find no context yet and are
// left to the platform.
INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* context = reinterpret_cast<DialogContext*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        context->handlers->initialise(dialog, context->parameter);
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
        context->handlers->paint(dialog);
        EndPaint(dialog, &painting);
        return TRUE;
    }
    if (message == WM_COMMAND)
        context->handlers->command(dialog, static_cast<std::uint32_t>(wParam));
    return FALSE;
}

HWND window(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

} // namespace

ModuleHandle moduleHandle(const char* name) {
    return GetModuleHandleA(name);
}

WindowHandle activeWindow() {
    return GetActiveWindow();
}

int runModalDialog(ModuleHandle module, int templateId, WindowHandle owner,
                   const DialogHandlers& handlers, void* parameter) {
    DialogContext context{&handlers, parameter};
    return static_cast<int>(DialogBoxParamA(static_cast<HINSTANCE>(module),
                                            MAKEINTRESOURCEA(templateId), window(owner),
                                            dialogProcedure, reinterpret_cast<LPARAM>(&context)));
}

void endDialog(WindowHandle dialog, int result) {
    EndDialog(window(dialog), result);
}

bool clientSize(WindowHandle handle, int& width, int& height) {
    RECT client{};
    if (!GetClientRect(window(handle), &client))
        return false;
    width = client.right - client.left;
    height = client.bottom - client.top;
    return true;
}

void setWindowText(WindowHandle handle, const char* text) {
    SetWindowTextA(window(handle), text);
}

WindowHandle dialogItem(WindowHandle dialog, int id) {
    return GetDlgItem(window(dialog), id);
}

void setVisibleStyle(WindowHandle handle, bool visible) {
    LONG style = GetWindowLongA(window(handle), GWL_STYLE);
    style = visible ? (style | WS_VISIBLE) : (style & ~WS_VISIBLE);
    SetWindowLongA(window(handle), GWL_STYLE, style);
}

void moveWindow(WindowHandle handle, int x, int y, int width, int height) {
    MoveWindow(window(handle), x, y, width, height, TRUE);
}

int buttonCheck(WindowHandle button) {
    return static_cast<int>(SendMessageA(window(button), BM_GETCHECK, 0, 0));
}

IconHandle loadSystemIcon(int id) {
    return LoadIconA(nullptr, MAKEINTRESOURCEA(id));
}

void drawIcon(WindowHandle handle, IconHandle icon, int x, int y) {
    HDC context = GetDC(window(handle));
    if (!context)
        return;
    DrawIcon(context, x, y, static_cast<HICON>(icon));
    ReleaseDC(window(handle), context);
}

} // namespace std32::os
