#include "tools/prtcat/record_writer.h"

#include "tools/prtcat/windows_cyrillic.h"

#include <algorithm>
#include <cstring>

namespace prtcat {

namespace {

// Output is written in blocks of about this size.
constexpr std::size_t kBlockSize = 1 << 20;
// The longest piece one input byte can become ("\u001b"), plus the slack that lets a piece be
// copied as a whole 8-byte unit.
constexpr std::size_t kLongestPiece = 6;
constexpr std::size_t kCopySlack = 8;

// Two decimal digits; four for the year.
char* putDigits(char* at, int value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10)
        at[i] = static_cast<char>('0' + value % 10);
    return at + count;
}

std::string hexEscape(const char* lead, unsigned char byte) {
    static const char kDigits[] = "0123456789abcdef";
    return std::string(lead) + kDigits[byte >> 4] + kDigits[byte & 15];
}

// How the format writes the ASCII byte, or empty when it writes it as it is.
std::string escapeOf(Format format, unsigned char byte) {
    bool control = byte < 0x20 || byte == 0x7F;
    switch (format) {
    case Format::text:
        // Control codes from a journal must not steer the terminal that shows them.
        return control && byte != '\t' ? hexEscape("\\x", byte) : "";
    case Format::tsv:
        if (byte == '\t')
            return "\\t";
        if (byte == '\n')
            return "\\n";
        if (byte == '\r')
            return "\\r";
        return byte == '\\' ? "\\\\" : "";
    case Format::csv:
        return byte == '"' ? "\"\"" : "";
    case Format::jsonl:
        if (byte == '"' || byte == '\\')
            return std::string("\\") + static_cast<char>(byte);
        if (byte == '\n')
            return "\\n";
        if (byte == '\r')
            return "\\r";
        if (byte == '\t')
            return "\\t";
        return byte < 0x20 ? hexEscape("\\u00", byte) : "";
    }
    return "";
}

bool needsCsvQuotes(std::string_view text) {
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

char separatorOf(Format format) {
    return format == Format::csv ? ',' : '\t';
}

} // namespace

RecordWriter::RecordWriter(Format format, std::FILE* out, bool showFileName)
    : format_(format), out_(out), showFileName_(showFileName), buffer_(kBlockSize) {
    for (int byte = 0; byte < 256; ++byte) {
        auto code = static_cast<unsigned char>(byte);
        std::string escaped = byte < 0x80 ? escapeOf(format, code) : "";
        std::string_view text = escaped.empty() ? utf8Of(code) : std::string_view(escaped);
        std::string_view name = escaped.empty()
                                    ? std::string_view(reinterpret_cast<const char*>(&code), 1)
                                    : std::string_view(escaped);
        textPieces_[byte] = pieceOf(text);
        namePieces_[byte] = pieceOf(name);
    }
}

RecordWriter::Piece RecordWriter::pieceOf(std::string_view bytes) {
    Piece piece{};
    std::memcpy(piece.bytes, bytes.data(), bytes.size());
    piece.length = static_cast<unsigned char>(bytes.size());
    return piece;
}

RecordWriter::~RecordWriter() {
    flush();
}

void RecordWriter::header() {
    if (format_ == Format::tsv)
        plain("file\tline\tsequence\tevent\ttime\tmessage\tfields\n");
    else if (format_ == Format::csv)
        plain("file,line,sequence,event,time,message,fields\r\n");
}

// The name is not in the journal's code: it is written as it was given, escaped as the
// format needs.
std::string RecordWriter::shownFileName(std::string_view name) const {
    std::string shown;
    bool quoted = format_ == Format::jsonl || (format_ == Format::csv && needsCsvQuotes(name));
    if (quoted)
        shown += '"';
    for (char c : name) {
        const Piece& piece = namePieces_[static_cast<unsigned char>(c)];
        shown.append(piece.bytes, piece.length);
    }
    if (quoted)
        shown += '"';
    return shown;
}

void RecordWriter::record(std::string_view shownFile, int64_t line, const RecordLine& record,
                          const EventMessages& messages,
                          const std::vector<std::string_view>& fields) {
    convertFields(fields);
    if (format_ == Format::text) {
        if (showFileName_)
            put(shownFile), put(": ");
        putTime(record);
        put("  ");
        if (record.event < 100)
            put(record.event < 10 ? "00" : "0");
        putNumber(record.event);
        put("  ");
        putMessage(record.event, messages);
        endLine();
        return;
    }
    if (format_ == Format::jsonl) {
        put("{\"file\":"), put(shownFile), put(",\"line\":"), putNumber(line);
        put(",\"sequence\":"), putNumber(record.sequence);
        put(",\"event\":"), putNumber(record.event), put(",\"time\":"), putTime(record);
        put(",\"message\":"), putMessage(record.event, messages), put(",\"fields\":[");
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                put(",");
            putField(i);
        }
        put("]}");
        endLine();
        return;
    }
    put(shownFile), putSeparator(), putNumber(line), putSeparator(), putNumber(record.sequence);
    putSeparator(), putNumber(record.event), putSeparator(), putTime(record), putSeparator();
    putMessage(record.event, messages);
    for (std::size_t i = 0; i < fields.size(); ++i)
        putSeparator(), putField(i);
    endLine();
}

void RecordWriter::convertFields(const std::vector<std::string_view>& fields) {
    std::size_t total = kCopySlack;
    for (std::string_view field : fields)
        total += field.size() * kLongestPiece;
    if (converted_.size() < total)
        converted_.resize(total);
    convertedFields_.clear();
    char* out = converted_.data();
    for (std::string_view field : fields) {
        char* end = convert(field, textPieces_, out);
        convertedFields_.push_back({static_cast<std::size_t>(out - converted_.data()),
                                    static_cast<std::size_t>(end - out),
                                    format_ == Format::csv && needsCsvQuotes(field)});
        out = end;
    }
}

// Converted once per type: the texts between the conversions in the output's form.
const RecordWriter::ConvertedLiterals* RecordWriter::literalsOf(int32_t event,
                                                                const EventMessages& messages) {
    const std::vector<std::string>* parts = messages.literals(event);
    if (!parts)
        return nullptr;
    std::size_t index = static_cast<std::size_t>(event);
    if (literals_.size() <= index)
        literals_.resize(index + 1);
    if (!literals_[index]) {
        auto converted = std::make_unique<ConvertedLiterals>();
        for (const std::string& part : *parts) {
            std::vector<char> bytes(part.size() * kLongestPiece + kCopySlack);
            char* end = convert(part, textPieces_, bytes.data());
            converted->parts.emplace_back(bytes.data(), end - bytes.data());
            converted->needsQuotes |= format_ == Format::csv && needsCsvQuotes(part);
        }
        literals_[index] = std::move(converted);
    }
    return literals_[index].get();
}

void RecordWriter::putField(std::size_t index) {
    const ConvertedField& field = convertedFields_[index];
    bool quoted = format_ == Format::jsonl || field.needsQuotes;
    if (quoted)
        put("\"");
    put(std::string_view(converted_.data() + field.start, field.length));
    if (quoted)
        put("\"");
}

// As EventMessages::render, from the converted literals and fields.
void RecordWriter::putMessage(int32_t event, const EventMessages& messages) {
    const ConvertedLiterals* literals = literalsOf(event, messages);
    std::size_t fieldCount = convertedFields_.size();
    bool quoted = format_ == Format::jsonl || (literals && literals->needsQuotes);
    for (const ConvertedField& field : convertedFields_)
        quoted |= field.needsQuotes;
    if (quoted)
        put("\"");
    std::size_t used = 0;
    if (literals) {
        std::size_t conversions = literals->parts.size() - 1;
        for (std::size_t i = 0; i < conversions; ++i) {
            put(literals->parts[i]);
            if (i < fieldCount)
                put(std::string_view(converted_.data() + convertedFields_[i].start,
                                     convertedFields_[i].length));
        }
        put(literals->parts.back());
        used = std::min(conversions, fieldCount);
    }
    const Piece& tab = textPieces_['\t'];
    for (std::size_t i = used; i < fieldCount; ++i) {
        if (literals || i > used)
            put(std::string_view(tab.bytes, tab.length));
        put(std::string_view(converted_.data() + convertedFields_[i].start,
                             convertedFields_[i].length));
    }
    if (quoted)
        put("\"");
}

void RecordWriter::notRecord(std::string_view shownFile, int64_t line, std::string_view raw) {
    if (format_ == Format::text) {
        if (showFileName_)
            put(shownFile), put(": ");
        put("line "), putNumber(line), put(": not a record: ");
        putConverted(raw, textPieces_);
    } else if (format_ == Format::jsonl) {
        put("{\"file\":"), put(shownFile), put(",\"line\":"), putNumber(line);
        put(",\"raw\":"), putValue(raw), put("}");
    } else {
        // Sequence, event and time stay empty, which no record has; the message column holds
        // the line.
        put(shownFile), putSeparator(), putNumber(line);
        putSeparator(), putSeparator(), putSeparator(), putSeparator(), putValue(raw);
    }
    endLine();
}

void RecordWriter::plain(std::string_view text) {
    put(text);
}

void RecordWriter::flush() {
    if (used_ > 0)
        std::fwrite(buffer_.data(), 1, used_, out_);
    used_ = 0;
    std::fflush(out_);
}

char* RecordWriter::reserve(std::size_t count) {
    if (buffer_.size() - used_ < count) {
        if (used_ > 0)
            std::fwrite(buffer_.data(), 1, used_, out_);
        used_ = 0;
        if (buffer_.size() < count)
            buffer_.resize(count);
    }
    return buffer_.data() + used_;
}

void RecordWriter::put(std::string_view bytes) {
    std::memcpy(reserve(bytes.size()), bytes.data(), bytes.size());
    used_ += bytes.size();
}

void RecordWriter::putNumber(int64_t value) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        *--at = '-';
    put(std::string_view(at, end - at));
}

// Every piece is copied as a whole 8-byte unit and the position moved by its length: one
// table look-up and one store per input byte, with no branch on the kind of byte.
char* RecordWriter::convert(std::string_view text, const PieceTable& table, char* out) const {
    for (char c : text) {
        const Piece& piece = table[static_cast<unsigned char>(c)];
        std::memcpy(out, &piece, sizeof piece);
        out += piece.length;
    }
    return out;
}

void RecordWriter::putConverted(std::string_view text, const PieceTable& table) {
    char* out = reserve(text.size() * kLongestPiece + kCopySlack);
    used_ += convert(text, table, out) - out;
}

void RecordWriter::putValue(std::string_view text) {
    bool quoted = format_ == Format::jsonl || (format_ == Format::csv && needsCsvQuotes(text));
    if (quoted)
        put("\"");
    putConverted(text, textPieces_);
    if (quoted)
        put("\"");
}

void RecordWriter::putTime(const RecordLine& record) {
    if (!record.stamped) {
        if (format_ == Format::text)
            put("                   ");
        else if (format_ == Format::jsonl)
            put("null");
        return;
    }
    // ISO 8601 local time; the text format puts a space between date and time, for reading.
    const Timestamp& t = record.time;
    char text[24];
    char* at = text;
    bool quoted = format_ == Format::jsonl;
    if (quoted)
        *at++ = '"';
    at = putDigits(at, t.year, 4);
    *at++ = '-';
    at = putDigits(at, t.month, 2);
    *at++ = '-';
    at = putDigits(at, t.day, 2);
    *at++ = format_ == Format::text ? ' ' : 'T';
    at = putDigits(at, t.hour, 2);
    *at++ = ':';
    at = putDigits(at, t.minute, 2);
    *at++ = ':';
    at = putDigits(at, t.second, 2);
    if (quoted)
        *at++ = '"';
    put(std::string_view(text, at - text));
}

void RecordWriter::putSeparator() {
    char separator = separatorOf(format_);
    put(std::string_view(&separator, 1));
}

void RecordWriter::endLine() {
    put(format_ == Format::csv ? "\r\n" : "\n");
}

} // namespace prtcat
