// The profile path rule against a model written from the rule's steps: a full path ("C:..." or
// "\\...", at least two characters), or any name asked for as given, is the path unchanged;
// otherwise home, a backslash and the name are split into drive, folder and file, and the path
// is the drive and folder (ending in a backslash), "..\CONFIG\" unless asked not to, and the
// file. A path of 260 bytes or more, also on the way, fails with the empty text. The result
// lies in a heap block of exactly 260 bytes. Names and homes are C texts, cut at a zero byte.
#include "config/profile_path.h"
#include "fuzz_check.h"
#include "std32.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kCapacity = 260;

bool fullPath(const std::string& name) {
    return name.size() >= 2 && (name[1] == ':' || (name[0] == '\\' && name[1] == '\\'));
}

std::optional<std::string> expectedPath(const std::string& name, int location,
                                        const std::string& home) {
    if (fullPath(name) || (location & 1))
        return name.size() < kCapacity ? std::optional(name) : std::nullopt;
    std::string placed = home + "\\" + name;
    if (placed.size() >= kCapacity)
        return std::nullopt;
    std::string drive = placed.size() >= 2 && placed[1] == ':' ? placed.substr(0, 2) : "";
    std::string rest = placed.substr(drive.size());
    std::size_t separator = rest.find_last_of("\\/");
    std::string folder = separator == std::string::npos ? "" : rest.substr(0, separator + 1);
    std::string file = rest.substr(folder.size());
    std::string path = drive + folder;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    if (!(location & 2))
        path += "..\\CONFIG\\";
    path += file;
    return path.size() < kCapacity ? std::optional(path) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    int location = input.ConsumeIntegral<int>();
    std::string home = input.ConsumeRandomLengthString(300);
    std::string name = input.ConsumeRemainingBytesAsString();
    home.resize(std::strlen(home.c_str()));
    name.resize(std::strlen(name.c_str()));

    auto block = std::make_unique<char[]>(kCapacity);
    auto& out = *reinterpret_cast<char(*)[std32::kPathCapacity]>(block.get());
    bool made = std32::makeProfilePath(out, name, location, home);
    std::size_t length = strnlen(out, kCapacity);
    fuzz::require(length < kCapacity, "the path is not terminated in its block");
    std::optional<std::string> expected = expectedPath(name, location, home);
    fuzz::require(made == expected.has_value(), "the path was made or refused unlike the rule");
    fuzz::require(std::string(out) == expected.value_or(""), "the path differs from the rule");
    return 0;
}
