// The profile path rule: any name, home and location give a path that ends inside its
// 260-byte block (checked in a heap block of exactly that size) or the empty text with false.
// A full path, or any name asked for as given, comes back unchanged whenever it fits.
#include "config/profile_path.h"
#include "fuzz_check.h"
#include "std32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    int location = input.ConsumeIntegral<int>();
    std::string home = input.ConsumeRandomLengthString(300);
    std::string name = input.ConsumeRemainingBytesAsString();

    auto block = std::make_unique<char[]>(std32::kPathCapacity);
    auto& out = *reinterpret_cast<char(*)[std32::kPathCapacity]>(block.get());
    bool made = std32::makeProfilePath(out, name, location, home);
    std::size_t length = strnlen(out, std32::kPathCapacity);
    fuzz::require(length < std32::kPathCapacity, "the path is not terminated in its block");
    fuzz::require(made || length == 0, "a failed path is not empty");
    bool unchanged = std32::isFullPath(name) || (location & STD_PROFILE_AS_GIVEN);
    if (unchanged && name.size() < std32::kPathCapacity && name.find('\0') == std::string::npos)
        fuzz::require(made && name == out, "a name to use as given was changed");
    return 0;
}
