/*
 * Reads a whole file in binary mode, chunk by chunk, onto the end of the caller's string.
 */
#include "os/os.h"

#include <cstdio>
#include <memory>

namespace std32::os {

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool readFileBytes(const char* path, std::string& bytes) {
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path, "rb"));
    if (!file)
        return false;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, got);
    // fread gives 0 at the end and on an error alike.
    return std::ferror(file.get()) == 0;
}

} // namespace std32::os
