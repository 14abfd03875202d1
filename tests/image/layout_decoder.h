// Reading back what the layout writer produces: the run coding and the layout file. The
// decoder is strict: a truncated record, a run shorter than 16 or trailing bytes fail it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace layout_test {

using Bytes = std::vector<std::uint8_t>;

// A cursor over bytes it does not own, so the buffer must outlive it. at_ stays at or below size_,
// which keeps size_ - at_ from wrapping. A read that finds too little left returns false and
// leaves both the position and the output as they were.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit Reader(const Bytes& bytes) : Reader(bytes.data(), bytes.size()) {}

    bool u16(std::uint16_t& value) {
        if (size_ - at_ < 2)
            return false;
        // The low byte comes first: 03 F0 gives 0x03 | 0xF0 << 8, which is 0xF003.
        value = static_cast<std::uint16_t>(data_[at_] | data_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }
    bool u32(std::uint32_t& value) {
        if (size_ - at_ < 4)
            return false;
        value = 0;
        // Starts from the last byte because the first is the lowest: FE FF 00 00 passes through 0,
        // 0 and 0xFF and ends at 0xFFFE.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | data_[at_ + i];
        at_ += 4;
        return true;
    }
    bool bytes(std::size_t count, Bytes& out) {
        // Comparing with what is left avoids a sum that a huge count could overflow. It comes
        // before the assign, so such a count allocates nothing.
        if (size_ - at_ < count)
            return false;
        out.assign(data_ + at_, data_ + at_ + count);
        at_ += count;
        return true;
    }
    bool atEnd() const { return at_ == size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// One record of the compressed form.
struct Record {
    bool isRun;
    std::uint8_t value; // runs
    std::uint32_t length;
    Bytes literal;
};

// Splits the compressed bytes into records until none are left; empty input gives an empty list,
// not a failure. A run takes 8 bytes: 01 00 20 00 40 00 00 00 is the value 0x20 repeated 64 times.
inline std::optional<std::vector<Record>> records(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    std::vector<Record> out;
    while (!in.atEnd()) {
        std::uint16_t mark = 0, upper = 0;
        if (!in.u16(mark) || !in.u16(upper))
            return std::nullopt;
        Record record{};
        if (mark == 1) {
            record.isRun = true;
            record.value = static_cast<std::uint8_t>(upper);
            // A run's value has one byte, so anything in the high byte of upper fails the record.
            if ((upper >> 8) != 0 || !in.u32(record.length) || record.length < 16)
                return std::nullopt;
        } else {
            if (upper != 0 || !in.u32(record.length) || !in.bytes(record.length, record.literal))
                return std::nullopt;
        }
        out.push_back(std::move(record));
    }
    return out;
}

// The whole input is parsed before expansion starts, so a bad last record gives no partial output.
inline std::optional<Bytes> decompress(const std::uint8_t* data, std::size_t size) {
    auto parsed = records(data, size);
    if (!parsed)
        return std::nullopt;
    Bytes out;
    for (const Record& record : *parsed) {
        if (record.isRun)
            out.insert(out.end(), record.length, record.value);
        else
            out.insert(out.end(), record.literal.begin(), record.literal.end());
    }
    return out;
}

inline std::optional<Bytes> decompress(const Bytes& data) {
    return decompress(data.data(), data.size());
}

struct RectangleRecord {
    std::uint32_t value;
    std::uint32_t zeroAfterValue;
    std::string typeName;
    Bytes block; // decompressed
    std::uint32_t zeroAtEnd;
};

struct LayoutFile {
    std::uint32_t header[4];
    std::vector<RectangleRecord> rectangles;
    std::string pageInfoName;
    Bytes pageInfo; // decompressed
};

inline bool readText(Reader& in, std::string& text) {
    std::uint32_t length = 0;
    Bytes bytes;
    if (!in.u32(length) || !in.bytes(length, bytes))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

inline bool readCompressed(Reader& in, Bytes& out) {
    std::uint32_t length = 0;
    Bytes compressed;
    if (!in.u32(length) || !in.bytes(length, compressed))
        return false;
    auto plain = decompress(compressed);
    if (!plain)
        return false;
    out = std::move(*plain);
    return true;
}

inline std::optional<LayoutFile> parseLayoutFile(const Bytes& file) {
    Reader in(file);
    LayoutFile out{};
    for (std::uint32_t& word : out.header) {
        if (!in.u32(word))
            return std::nullopt;
    }
    // header[3] is the number of rectangle records. No room is reserved from it: if it is larger
    // than the data bears out, a read fails and the parse ends.
    for (std::uint32_t i = 0; i < out.header[3]; ++i) {
        RectangleRecord record{};
        // The || chain reads the fields in file order, so moving one would shift those after it.
        if (!in.u32(record.value) || !in.u32(record.zeroAfterValue) ||
            !readText(in, record.typeName) || !readCompressed(in, record.block) ||
            !in.u32(record.zeroAtEnd))
            return std::nullopt;
        out.rectangles.push_back(std::move(record));
    }
    if (!readText(in, out.pageInfoName) || !readCompressed(in, out.pageInfo) || !in.atEnd())
        return std::nullopt;
    return out;
}

// The signed 32-bit value at offset in a decompressed structure.
inline std::int32_t int32At(const Bytes& bytes, std::size_t offset) {
    // The Reader is told that 4 bytes are there, so the caller must make sure that offset + 4 does
    // not pass the end of bytes.
    Reader in(bytes.data() + offset, 4);
    std::uint32_t value = 0;
    in.u32(value);
    return static_cast<std::int32_t>(value);
}

} // namespace layout_test
