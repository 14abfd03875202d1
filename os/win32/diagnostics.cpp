/*
 * Sends text to the debugger and appends text to files, opening and closing the file on every
 * call.
 */
#include "os/os.h"
#include "os/win32/file_seam.h"

#include <cstdio>
#include <windows.h>

namespace std32::os {

void debugOutput(const char* text) {
    OutputDebugStringA(text);
}

bool appendTextFile(const char* path, std::string_view text) {
    if (seam::openFails())
        return false;
    FILE* file = std::fopen(path, "a");
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, seam::writable(text.size()), file) == text.size();
    // The close comes first in the condition so that it runs even after a short write; it also
    // flushes the buffered text, so its failure counts.
    return std::fclose(file) == 0 && written;
}

} // namespace std32::os
