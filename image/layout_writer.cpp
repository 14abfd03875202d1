// The layout writer's exported functions: rectangles are collected in the layout table and
// dumped, on request, to the file that the dump settings name for the layout.
#include "core/path.h"
#include "image/layout_file.h"
#include "image/layout_table.h"
#include "os/os.h"
#include "std32.h"

#include <tuple>

namespace {

using std32::layout::Layout;

// Results of stdLayoutFlush.
enum FlushResult : int32_t {
    kFlushed = 0,
    kWriteFailed = 4,
    kDumpsOff = 5,
    kNoSuchLayout = 6,
};

class FileSink final : public std32::layout::ByteSink {
  public:
    explicit FileSink(std32::os::OutputFile* file) : file_(file) {}
    bool put(const void* data, std::size_t size) override {
        return std32::os::writeBinaryFile(file_, data, size);
    }

  private:
    std32::os::OutputFile* file_;
};

// The file is created (or truncated) before anything is written, so a failure leaves a
// partial or empty file behind. A failed close loses buffered bytes and fails the file too.
bool writeLayoutFileAt(const char* path, const Layout& layout) {
    if (!std32::layout::canBeWritten(layout))
        return false;
    std32::os::OutputFile* file = std32::os::createBinaryFile(path);
    if (!file)
        return false;
    FileSink sink(file);
    bool written = std32::layout::writeLayoutFile(layout, sink);
    return std32::os::closeBinaryFile(file) && written;
}

// Appends the line "Не могу отписать в <path>" to the "layout_err" dump file. A line written
// only in part, as on a full disk, is cut off again: the next line would otherwise join it.
bool reportWriteFailure(const char* layoutPath) {
    const char* errorPath = stdGetDumpName("layout_err");
    if (!errorPath)
        return false;
    char line[std32::kPathCapacity + 32];
    std32::BoundedText text(line, sizeof line);
    text << "Не могу отписать в " << layoutPath << "\n";
    if (!text.finish())
        return false;
    std::uint64_t end = std32::os::fileStamp(errorPath).size;
    if (std32::os::appendTextFile(errorPath, line))
        return true;
    // The failure is reported either way; a cut that fails too leaves the fragment.
    std::ignore = std32::os::truncateFile(errorPath, end);
    return false;
}

} // namespace

extern "C" {

int32_t stdLayoutWriteRect(const StdLayoutRect* rectangle, const char* name, int32_t page,
                           int32_t kind, int32_t value) {
    return std32::layout::writeRect(rectangle, name, page, kind, value);
}

// A layout that could not be written gives 4 whether or not its failure line reached the
// "layout_err" file: the dump is missing either way.
int32_t stdLayoutFlush(const char* name) {
    if (!name) {
        std32::layout::releaseLayouts();
        return kFlushed;
    }
    const Layout* layout = std32::layout::findLayout(name);
    if (!layout || !layout->rectangles)
        return kNoSuchLayout;
    const char* dumpPath = stdGetDumpName(name);
    if (!dumpPath)
        return kDumpsOff;
    // Copied: asking for the error file's path overwrites the dump-name buffer.
    char layoutPath[std32::kPathCapacity];
    std32::copyBounded(layoutPath, sizeof layoutPath, dumpPath);
    if (writeLayoutFileAt(layoutPath, *layout))
        return kFlushed;
    reportWriteFailure(layoutPath);
    return kWriteFailed;
}

int32_t stdLayoutReset(const char* name) {
    stdGetDumpName(name);
    return 0;
}

} // extern "C"
