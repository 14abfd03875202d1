// A thread hook that refuses every window the thread creates, so that no message box or dialog
// of this thread can be shown while it lives.
#pragma once

#include <windows.h>

namespace test {

class RefusedWindows {
  public:
    RefusedWindows() : hook_(SetWindowsHookExA(WH_CBT, refuse, nullptr, GetCurrentThreadId())) {}
    ~RefusedWindows() {
        if (hook_)
            UnhookWindowsHookEx(hook_);
    }
    RefusedWindows(const RefusedWindows&) = delete;
    RefusedWindows& operator=(const RefusedWindows&) = delete;
    bool installed() const { return hook_ != nullptr; }

  private:
    static LRESULT CALLBACK refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND)
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_;
};

} // namespace test
