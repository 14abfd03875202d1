// The ring of the last 16 errors. Slot n mod 16 holds the error with serial number n; a slot
// remembers its serial so that an error that has been overwritten is told apart and answered
// with the placeholder record.
#include "std32.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr int32_t kRingSize = 16;
// The count is the serial of the next error and never passes the largest 32-bit value, so the
// last serial an error can take is one below it.
constexpr int32_t kLastSerial = std::numeric_limits<int32_t>::max() - 1;
constexpr std::size_t kTextCapacity = sizeof(StdErrorInfo::text1);

struct Slot {
    StdErrorInfo info;
    int32_t serial;
};

struct ErrorState {
    int32_t count = 0;
    Slot ring[kRingSize] = {};
};

ErrorState errors;

const StdErrorInfo kNoDetails = {-45, "<...no details...>", "", 0, 0};

void copyText(char (&field)[kTextCapacity], const char* text) {
    std::memset(field, 0, kTextCapacity);
    if (text)
        std::strncpy(field, text, kTextCapacity - 1);
}

Slot& slotOf(int32_t serial) {
    return errors.ring[serial % kRingSize];
}

} // namespace

extern "C" {

// At the largest count each new error takes the last serial, replacing the newest one.
void stdSetError(int32_t code, const char* text1, const char* text2, int32_t value1,
                 int32_t value2) {
    int32_t serial = std::min(errors.count, kLastSerial);
    Slot& slot = slotOf(serial);
    slot.info.code = code;
    copyText(slot.info.text1, text1);
    copyText(slot.info.text2, text2);
    slot.info.value1 = value1;
    slot.info.value2 = value2;
    slot.serial = serial;
    errors.count = serial + 1;
}

int stdGetError(int32_t serial, StdErrorInfo* info) {
    if (serial < 0 || serial >= errors.count)
        return 0;
    if (info) {
        const Slot& slot = slotOf(serial);
        *info = slot.serial == serial ? slot.info : kNoDetails;
    }
    return 1;
}

int stdGetLastError(StdErrorInfo* info) {
    return errors.count > 0 ? stdGetError(errors.count - 1, info) : 0;
}

int32_t stdGetErrorCount(void) {
    return errors.count;
}

// A negative count would name slots outside the ring; it is taken as 0.
int32_t stdSetErrorCount(int32_t count) {
    return std::exchange(errors.count, std::max<int32_t>(count, 0));
}

} // extern "C"
