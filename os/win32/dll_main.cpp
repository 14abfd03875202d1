// The DLL's entry point: per-thread notifications are switched off, and the library's
// start-up and clean-up steps run on process attach and detach. A detach with a null reserved
// pointer is FreeLibrary's: the process goes on.
#include "os/os.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        std32::os::onProcessAttach();
    } else if (reason == DLL_PROCESS_DETACH) {
        std32::os::onProcessDetach(reserved != nullptr);
    }
    return TRUE;
}
