#include "core/profile_lock.h"

#include "core/path.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace std32 {

namespace {

constexpr std::string_view kLockPrefix = "Global\\std32 profile ";

using LockName = char[os::kLongestLockName + 1];

// The prefix and the file's path, letter case folded and its backslashes, which a mutex name
// cannot hold past the prefix, turned into slashes. A bare name is the platform's to place (in
// the Windows directory), whatever the current directory is, so it stands for itself; any
// other path is made full. A path too long for a name keeps its end, where paths differ.
// Built in place: a write of a profile needs no memory.
void makeLockName(LockName& name, const char* path) {
    char full[kPathCapacity] = {};
    bool bare = std::strpbrk(path, "\\/:") == nullptr;
    std::string_view identity =
        !bare && os::fullPath(path, full, sizeof full) ? std::string_view(full) : path;
    std::size_t room = sizeof name - 1 - kLockPrefix.size();
    if (identity.size() > room)
        identity.remove_prefix(identity.size() - room);
    char* end = std::copy(kLockPrefix.begin(), kLockPrefix.end(), name);
    char* folded = end;
    end = std::copy(identity.begin(), identity.end(), end);
    *end = '\0';
    os::lowerCaseAnsi(folded, static_cast<std::size_t>(end - folded));
    std::replace(folded, end, '\\', '/');
}

os::LockWait acquire(const char* path, os::NamedLock*& lock) {
    LockName name = {};
    makeLockName(name, path);
    return os::acquireNamedLock(name, kProfileLockTimeoutMs, lock);
}

} // namespace

ProfileFileLock::ProfileFileLock(const char* path) : wait_(acquire(path, lock_)) {}

ProfileFileLock::~ProfileFileLock() {
    if (lock_)
        os::releaseNamedLock(lock_);
}

} // namespace std32
