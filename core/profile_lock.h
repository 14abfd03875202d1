// The lock that serialises the writes of one profile file among the processes of the machine:
// the platform's profile writer reads the whole file, changes it and writes it back, so two
// processes writing at once lose each other's keys.
#pragma once

#include "os/os.h"

namespace std32 {

// How long a writer waits for another process's write of the same file. A write holds the
// lock for one key, the save of the remembered answers for all of its keys.
constexpr unsigned kProfileLockTimeoutMs = 10000;

// Holds the lock of the profile file at path, a path as the profile calls take it, from
// construction to destruction. The lock is a named mutex per file: its name is the file's full
// path, letter case folded, so that every spelling of one file meets at one lock.
class ProfileFileLock {
  public:
    explicit ProfileFileLock(const char* path);
    ~ProfileFileLock();
    ProfileFileLock(const ProfileFileLock&) = delete;
    ProfileFileLock& operator=(const ProfileFileLock&) = delete;

    // False only when another process held the lock for the whole wait: the caller does not
    // write then. A lock that cannot be had at all (the platform refuses the mutex) lets the
    // write go ahead unserialised, as it went before there was a lock.
    bool mayWrite() const { return wait_ != os::LockWait::timedOut; }

  private:
    os::NamedLock* lock_ = nullptr;
    os::LockWait wait_;
};

} // namespace std32
