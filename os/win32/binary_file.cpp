#include "os/os.h"

#include <cstdio>
#include <new>

namespace std32::os {

struct OutputFile {
    std::FILE* stream;
};

OutputFile* createBinaryFile(const char* path) {
    std::FILE* stream = std::fopen(path, "wb");
    if (!stream)
        return nullptr;
    OutputFile* file = new (std::nothrow) OutputFile{stream};
    if (!file)
        std::fclose(stream);
    return file;
}

bool writeBinaryFile(OutputFile* file, const void* data, std::size_t size) {
    std::fwrite(data, 1, size, file->stream);
    return std::ferror(file->stream) == 0;
}

bool closeBinaryFile(OutputFile* file) {
    bool closed = std::fclose(file->stream) == 0;
    delete file;
    return closed;
}

} // namespace std32::os
