/*
 * Writes binary files through C run-time streams; the caller owns an OutputFile from its creation
 * until closeBinaryFile, which frees it whether or not the close succeeds.
 */
#include "os/os.h"
#include "os/win32/file_seam.h"

#include <cstdio>
#include <new>

namespace std32::os {

struct OutputFile {
    std::FILE* stream;
};

OutputFile* createBinaryFile(const char* path) {
    if (seam::openFails())
        return nullptr;
    std::FILE* stream = std::fopen(path, "wb");
    if (!stream)
        return nullptr;
    OutputFile* file = new (std::nothrow) OutputFile{stream};
    if (!file)
        std::fclose(stream);
    return file;
}

bool writeBinaryFile(OutputFile* file, const void* data, std::size_t size) {
    std::size_t writing = seam::writable(size);
    std::fwrite(data, 1, writing, file->stream);
    // The stream's error flag stays set, so after one failed write later ones report failure too.
    return std::ferror(file->stream) == 0 && writing == size;
}

bool closeBinaryFile(OutputFile* file) {
    bool closed = std::fclose(file->stream) == 0;
    delete file;
    return closed;
}

} // namespace std32::os
