// The error ring under any sequence of records, reads and counts set by the caller, counts near
// the largest value included, against a model written from the ring's rules: 16 slots, slot
// serial mod 16 holds the error of that serial; a serial from 0 to below the count reads back as
// recorded while its slot still holds it and as the placeholder once overwritten; any other
// serial gives 0 and leaves the caller's record untouched; at the largest count each new error
// takes the last serial. Each input starts from 16 known errors with the count set back to 0.
#include "fuzz_check.h"
#include "std32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

enum class Operation {
    kRecord,
    kRead,
    kReadLast,
    kSetCount,
    kSetCountNearLargest,
    kMaxValue = kSetCountNearLargest
};

struct Error {
    std::int32_t code = 0;
    std::string text1, text2;
    std::int32_t value1 = 0, value2 = 0;
};

const Error kPlaceholder = {-45, "<...no details...>", "", 0, 0};

struct Model {
    static constexpr std::int32_t kSlots = 16;
    static constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    std::int32_t count = 0;
    Error slots[kSlots];
    std::int64_t serials[kSlots] = {};

    void record(const Error& error) {
        std::int32_t serial = count < kLargest ? count : kLargest - 1;
        slots[serial % kSlots] = error;
        serials[serial % kSlots] = serial;
        count = serial + 1;
    }
    // Null when the serial gives 0.
    const Error* read(std::int32_t serial) const {
        if (serial < 0 || serial >= count)
            return nullptr;
        return serials[serial % kSlots] == serial ? &slots[serial % kSlots] : &kPlaceholder;
    }
};

Model model;

// The text as the ring keeps it: up to its first zero byte, at most 127 characters.
std::string kept(const std::string& text) {
    return std::string(text.c_str()).substr(0, 127);
}

bool same(const StdErrorInfo& read, const Error& expected) {
    return read.code == expected.code && expected.text1 == read.text1 &&
           expected.text2 == read.text2 && read.value1 == expected.value1 &&
           read.value2 == expected.value2;
}

void record(const Error& error, const std::string& text1, const std::string& text2) {
    stdSetError(error.code, text1.c_str(), text2.c_str(), error.value1, error.value2);
    model.record(error);
}

// A read compared with the model: its result and what it leaves in the caller's record, which a
// read that gives 0 must not touch.
void checkRead(int found, const StdErrorInfo& info, const Error* expected) {
    fuzz::require(found == (expected ? 1 : 0), "a read gave other than the model's result");
    if (expected) {
        fuzz::require(same(info, *expected), "a read gave other than the model's record");
    } else {
        StdErrorInfo untouched;
        std::memset(&untouched, 0x5A, sizeof untouched);
        fuzz::require(std::memcmp(&info, &untouched, sizeof info) == 0,
                      "a read that gave 0 changed the caller's record");
    }
}

void setCount(std::int32_t count) {
    fuzz::require(stdSetErrorCount(count) == model.count,
                  "setting the count gave other than the count before");
    model.count = count > 0 ? count : 0;
}

void startFromKnownErrors() {
    stdSetErrorCount(0);
    model.count = 0;
    for (std::int32_t i = 0; i < Model::kSlots; ++i)
        record({1000 + i, "start " + std::to_string(i), "", i, -i}, "start " + std::to_string(i),
               "");
    stdSetErrorCount(0);
    model.count = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    startFromKnownErrors();
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeEnum<Operation>()) {
        case Operation::kRecord: {
            Error error;
            error.code = input.ConsumeIntegral<std::int32_t>();
            std::string text1 = input.ConsumeRandomLengthString(200);
            std::string text2 = input.ConsumeRandomLengthString(200);
            error.value1 = input.ConsumeIntegral<std::int32_t>();
            error.value2 = input.ConsumeIntegral<std::int32_t>();
            error.text1 = kept(text1);
            error.text2 = kept(text2);
            record(error, text1, text2);
            break;
        }
        case Operation::kRead: {
            auto serial = input.ConsumeIntegral<std::int32_t>();
            StdErrorInfo info;
            std::memset(&info, 0x5A, sizeof info);
            checkRead(stdGetError(serial, &info), info, model.read(serial));
            fuzz::require(stdGetError(serial, nullptr) == (model.read(serial) ? 1 : 0),
                          "a read without a record gave other than the model's result");
            break;
        }
        case Operation::kReadLast: {
            StdErrorInfo info;
            std::memset(&info, 0x5A, sizeof info);
            const Error* last = model.count > 0 ? model.read(model.count - 1) : nullptr;
            checkRead(stdGetLastError(&info), info, last);
            break;
        }
        case Operation::kSetCount:
            setCount(input.ConsumeIntegral<std::int32_t>());
            break;
        case Operation::kSetCountNearLargest:
            setCount(Model::kLargest - input.ConsumeIntegralInRange<std::int32_t>(0, 40));
            break;
        }
        fuzz::require(stdGetErrorCount() == model.count, "the count differs from the model's");
    }
    return 0;
}
