/*
 * Guards work shared between processes with a named Windows mutex, whose handle is the NamedLock
 * the caller keeps from acquireNamedLock until releaseNamedLock.
 */
#include "os/os.h"

#include <windows.h>

namespace std32::os {

LockWait acquireNamedLock(const char* name, unsigned timeoutMs, NamedLock*& lock) {
    lock = nullptr;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (!mutex)
        return LockWait::failed;
    switch (WaitForSingleObject(mutex, timeoutMs)) {
    case WAIT_OBJECT_0:
    // An abandoned mutex, whose owning thread ended without releasing it, still passes to this
    // waiter, so it counts as acquired.
    case WAIT_ABANDONED:
        lock = reinterpret_cast<NamedLock*>(mutex);
        return LockWait::acquired;
    case WAIT_TIMEOUT:
        CloseHandle(mutex);
        return LockWait::timedOut;
    default:
        CloseHandle(mutex);
        return LockWait::failed;
    }
}

void releaseNamedLock(NamedLock* lock) {
    HANDLE mutex = reinterpret_cast<HANDLE>(lock);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

} // namespace std32::os
