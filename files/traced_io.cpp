// Traced low-level file I/O: the run-time's calls behind argument checks, a call counter per
// function and one console line for each call that goes wrong, so that a program's log tells
// which call of which function failed. Successful calls are silent.
#include "os/os.h"
#include "std32.h"

#include <cerrno>
#include <cstdint>

namespace {

constexpr int kNoFile = -1;
// Given for files created with a mode of 0, which would otherwise be read-only for everyone.
constexpr int kOwnerReadWrite = 0x180;

// Calls since load, one counter per traced function, never reset. Unsigned so that counting
// past the 32-bit range wraps rather than overflows; printed as the signed number.
struct CallCounters {
    std::uint32_t open = 0;
    std::uint32_t close = 0;
    std::uint32_t read = 0;
    std::uint32_t write = 0;
    std::uint32_t tell = 0;
    std::uint32_t seek = 0;
    std::uint32_t length = 0;
};

CallCounters calls;

long nextCall(std::uint32_t& counter) {
    return static_cast<std::int32_t>(++counter);
}

// Writes one console line and keeps the run-time's error number as the failed call left it,
// since formatting and writing the line may change it.
template <class... Values> void trace(const char* format, Values... values) {
    int error = errno;
    stdConsole(format, values...);
    errno = error;
}

// A buffer is shown as its address taken as a signed number of the pointer's width, so that a
// 64-bit address is not cut to 32 bits. Lines print it with %I64d, which the run-time's
// formatter and msvcrt's both know.
long long address(const void* buffer) {
    return reinterpret_cast<std::intptr_t>(buffer);
}

// What reading and writing share: the checks, the count of 0 that needs no call, and the lines.
// transfer makes the run-time's call for a count that is known to be positive.
template <class Transfer>
std::int32_t tracedTransfer(const char* name, long call, int handle, const void* buffer,
                            std::int32_t count, Transfer transfer) {
    if (handle == kNoFile || !buffer || count < 0) {
        trace("=>%s(%ld, %I64d, %ld) {%ld}", name, long{handle}, address(buffer), long{count},
              call);
        return -1;
    }
    if (count == 0)
        return 0;
    int result = transfer(static_cast<unsigned>(count));
    if (result != count)
        trace("%s(%ld, %I64d, %ld)=>%ld {%ld}", name, long{handle}, address(buffer), long{count},
              long{result}, call);
    return result;
}

} // namespace

extern "C" {

int stdOpen(const char* path, int flags, int mode) {
    long call = nextCall(calls.open);
    int handle = std32::os::openDescriptor(path, flags, mode == 0 ? kOwnerReadWrite : mode);
    if (handle == kNoFile)
        trace("stdOpen('%s') failed {%ld}", path, call);
    return handle;
}

int stdClose(int handle) {
    long call = nextCall(calls.close);
    if (handle == kNoFile) {
        trace("stdClose(): invalid file handle");
        return -1;
    }
    int result = std32::os::closeDescriptor(handle);
    if (result != 0)
        trace("stdClose(%ld)=>%ld {%ld}", long{handle}, long{result}, call);
    return result;
}

int32_t stdRead(int handle, void* buffer, int32_t count) {
    long call = nextCall(calls.read);
    return tracedTransfer("stdRead", call, handle, buffer, count, [&](unsigned size) {
        return std32::os::readDescriptor(handle, buffer, size);
    });
}

int32_t stdWrite(int handle, const void* buffer, int32_t count) {
    long call = nextCall(calls.write);
    return tracedTransfer("stdWrite", call, handle, buffer, count, [&](unsigned size) {
        return std32::os::writeDescriptor(handle, buffer, size);
    });
}

int32_t stdTell(int handle) {
    long call = nextCall(calls.tell);
    if (handle == kNoFile) {
        trace("=>stdTell(%ld) {%ld}", long{handle}, call);
        return -1;
    }
    long position = std32::os::descriptorPosition(handle);
    if (position == -1)
        trace("stdTell(%ld)=>%ld {%ld}", long{handle}, position, call);
    return position;
}

int32_t stdSeek(int handle, int32_t offset, int origin) {
    long call = nextCall(calls.seek);
    if (handle == kNoFile) {
        trace("=>stdSeek(%ld, %ld, %ld) {%ld}", long{handle}, long{offset}, long{origin}, call);
        return -1;
    }
    long position = std32::os::seekDescriptor(handle, offset, origin);
    if (position == -1)
        trace("stdSeek(%ld, %ld, %ld)=>%ld {%ld}", long{handle}, long{offset}, long{origin},
              position, call);
    return position;
}

int32_t stdFileLength(int handle) {
    long call = nextCall(calls.length);
    if (handle == kNoFile) {
        trace("=>stdFileLength(-1) {%ld}", call);
        return -1;
    }
    long length = std32::os::descriptorLength(handle);
    if (length == -1)
        trace("stdFileLength(%ld)=>%ld {%ld}", long{handle}, length, call);
    return length;
}

int stdAccess(const char* path, int mode) {
    return std32::os::accessCheck(path, mode);
}

int stdGetErrno(void) {
    return errno;
}

} // extern "C"
