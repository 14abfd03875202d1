// The property store against a plain map: sets, gets (which enter a missing name with the
// empty value), a null name or value as the empty text, the store made again or ended. A text
// that a get handed out stays readable, unchanged, until its name is set again or the store
// ends.
#include "config/property_store.h"
#include "fuzz_check.h"
#include "std32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace {

enum class Operation { kSet, kGet, kCreate, kDestroy, kMaxValue = kDestroy };

struct HandedOut {
    const char* text;
    std::string value;
};

// A name or value from the input, or null for some of the empty ones.
const char* textOrNull(FuzzedDataProvider& input, std::string& storage) {
    storage = input.ConsumeRandomLengthString(24);
    return storage.empty() && input.ConsumeBool() ? nullptr : storage.c_str();
}

std::string asStored(const char* text) {
    return text ? text : "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std32::createPropertyStore();
    std::map<std::string, std::string> expected;
    std::map<std::string, HandedOut> handedOut;
    std::string name;
    std::string value;
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeEnum<Operation>()) {
        case Operation::kSet: {
            const char* key = textOrNull(input, name);
            const char* text = textOrNull(input, value);
            fuzz::require(stdSetProperty(key, text) == 1, "a set failed");
            expected[asStored(key)] = asStored(text);
            handedOut.erase(asStored(key));
            break;
        }
        case Operation::kGet: {
            const char* key = textOrNull(input, name);
            const char* text = stdGetProperty(key);
            fuzz::require(text != nullptr, "a get gave null");
            const std::string& stored = expected[asStored(key)];
            fuzz::require(stored == text, "a get gave another value");
            handedOut[asStored(key)] = {text, stored};
            break;
        }
        case Operation::kCreate:
        case Operation::kDestroy:
            if (input.ConsumeBool())
                std32::createPropertyStore();
            else
                std32::destroyPropertyStore();
            expected.clear();
            handedOut.clear();
            break;
        }
        for (const auto& [key, out] : handedOut)
            fuzz::require(out.value == out.text, "a handed-out text changed");
    }
    std32::destroyPropertyStore();
    return 0;
}
