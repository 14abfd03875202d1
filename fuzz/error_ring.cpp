// The error ring under any sequence of records, reads and counts set by the caller, counts near
// the largest value included: the count never goes below 0, the newest error always reads back
// as it was recorded, and no read or write leaves the ring.
#include "fuzz_check.h"
#include "std32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// ConsumeEnum draws from 0 to kMaxValue, so the values must run on from 0 without gaps and
// kMaxValue must equal the last one; an operation added after it would not be drawn.
enum class Operation {
    kRecord,
    kRead,
    kSetCount,
    kSetCountNearLargest,
    kMaxValue = kSetCountNearLargest
};

// At most the first 127 characters of each recorded text are compared, with the whole of the
// stored one: a text of 200 must read back as exactly its first 127, a shorter one complete.
bool sameError(const StdErrorInfo& read, std::int32_t code, const std::string& text1,
               const std::string& text2, std::int32_t value1, std::int32_t value2) {
    return read.code == code && text1.compare(0, 127, read.text1) == 0 &&
           text2.compare(0, 127, read.text2) == 0 && read.value1 == value1 && read.value2 == value2;
}

void record(FuzzedDataProvider& input) {
    auto code = input.ConsumeIntegral<std::int32_t>();
    std::string text1 = input.ConsumeRandomLengthString(200);
    std::string text2 = input.ConsumeRandomLengthString(200);
    auto value1 = input.ConsumeIntegral<std::int32_t>();
    auto value2 = input.ConsumeIntegral<std::int32_t>();
    stdSetError(code, text1.c_str(), text2.c_str(), value1, value2);
    // stdSetError gets C strings, so what follows a zero byte never reaches it: the five bytes
    // "ab\0cd" are cut to "ab" before comparing.
    text1.resize(std::strlen(text1.c_str()));
    text2.resize(std::strlen(text2.c_str()));
    StdErrorInfo newest{};
    fuzz::require(stdGetLastError(&newest) == 1, "the newest error cannot be read");
    fuzz::require(sameError(newest, code, text1, text2, value1, value2),
                  "the newest error reads back otherwise");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The ring outlives one call of this function, so the count left by the previous input is
    // reset first.
    stdSetErrorCount(0);
    // Each pass takes at least the byte that picks the operation, so the loop ends.
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeEnum<Operation>()) {
        case Operation::kRecord:
            record(input);
            break;
        case Operation::kRead: {
            StdErrorInfo info{};
            // The index may be negative or far beyond the count.
            int found = stdGetError(input.ConsumeIntegral<std::int32_t>(), &info);
            fuzz::require(found == 0 || found == 1, "a read gave neither 0 nor 1");
            break;
        }
        case Operation::kSetCount:
            stdSetErrorCount(input.ConsumeIntegral<std::int32_t>());
            break;
        case Operation::kSetCountNearLargest:
            // Gives 2147483607 to 2147483647, so that a few records can reach the end of the
            // range.
            stdSetErrorCount(std::numeric_limits<std::int32_t>::max() -
                             input.ConsumeIntegralInRange<std::int32_t>(0, 40));
            break;
        }
        fuzz::require(stdGetErrorCount() >= 0, "the count went below 0");
    }
    return 0;
}
