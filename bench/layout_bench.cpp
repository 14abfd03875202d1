// Compression of the typical layout block (one rectangle: a few dozen bytes of corners, the
// rest zeros) as the layout writer calls it, block allocation included, against a plain scan of
// the same 12 028 bytes with memchr; the compression into a given buffer alone for information.
#include "contest.h"
#include "image/layout_compressor.h"
#include "image/layout_decoder.h"
#include "image/layout_file.h"

#include <cstring>
#include <vector>

namespace {

namespace layout = std32::layout;

const layout::BlockStructure kTypicalBlock = layout::blockStructure({10, 20, 30, 40});

} // namespace

int main(int argc, char** argv) {
    const std::uint8_t* block = kTypicalBlock.data();
    const std::size_t size = kTypicalBlock.size();
    layout::CompressedBytes once = layout::compress(block, size);
    auto decoded = layout_test::decompress(once.bytes.get(), once.size);
    bench::requireSame(decoded && *decoded == layout_test::Bytes(block, block + size),
                       "the compressed block decodes to the block");

    std::vector<std::uint8_t> out(layout::compressedCapacity(size));
    bench::Contest contest("layout", bench::roundsFrom(argc, argv));
    int writer = contest.add("compress", [&] { bench::keep(layout::compress(block, size).size); });
    int into = contest.add("compressInto",
                           [&] { bench::keep(layout::compressInto(block, size, out.data())); });
    // A byte that is not in the block, so the scan reads all of it.
    int scan = contest.add("memchr", [&] {
        bench::keep(block);
        bench::keep(std::memchr(block, 0xA5, size));
    });
    contest.run();
    contest.report("compression with its block / memchr scan of the typical block", writer, scan,
                   bench::Goal::atMost, 2);
    contest.report("compression into a buffer / memchr scan of the typical block", into, scan,
                   bench::Goal::none);
    return 0;
}
