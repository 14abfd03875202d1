#include "os/os.h"

#include <cstdio>
#include <memory>

namespace std32::os {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[nodiscard]] bool readWholeFile(const char* path, const char* mode, std::string& text) {
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path, mode));
    if (!file)
        return false;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        text.append(chunk, got);
    return std::ferror(file.get()) == 0;
}

} // namespace

bool readTextFile(const char* path, std::string& text) {
    return readWholeFile(path, "r", text);
}

bool readFileBytes(const char* path, std::string& bytes) {
    return readWholeFile(path, "rb", bytes);
}

} // namespace std32::os
