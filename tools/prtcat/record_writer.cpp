#include "tools/prtcat/record_writer.h"

#include "tools/prtcat/windows_cyrillic.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace prtcat {

namespace {

// Output is written in blocks of about this size.
constexpr std::size_t kBlockSize = 1 << 20;
// The longest piece one input byte can become ("\u001b"), plus the slack that lets a piece be
// copied as a whole 8-byte unit.
constexpr std::size_t kLongestPiece = 6;
constexpr std::size_t kCopySlack = 8;
constexpr std::size_t kCopyStep = 16;
// More than a record or a line that is not one takes besides its file name, message and
// fields: the JSON member names, the numbers, the time, and the copy slack (also the up to 15
// bytes that copyInSteps writes past a piece, and the 20 of a number's copy).
constexpr std::size_t kFrameSize = 256;

} // namespace

// Where a format puts a value in quotes.
enum class Quoting { never, whereNeeded, always };
// How a record's parts stand in its line: as the text format shows them, as columns (tsv,
// csv), or as the members of a JSON object.
enum class Layout { text, columns, jsonl };

// A line end of one or two bytes, copied as a whole two-byte unit (into the frame's room) and
// the position moved by its length: a copy of a length not known when compiled is a call.
struct LineEnd {
    char bytes[2];
    unsigned char length;
};

// What a format does besides its escapes, one row per format: the writer takes its row once
// and reads it per record or per field, never per byte.
struct RecordWriter::FormatRules {
    Layout layout;
    // The column names and their line end, for the formats that have columns.
    std::string_view header;
    // Between columns (tsv, csv) or between the strings of the fields array (jsonl).
    char separator;
    LineEnd lineEnd;
    Quoting quoting;
    // ISO 8601's T between date and time, or a space in the text format, for reading.
    char dateTimeSeparator;
    bool quotedTime;
    // What stands for the time of a record without a stamp.
    std::string_view noTime;
    // A byte of a file name that is not part of a UTF-8 character: shown as its value where
    // the format has an escape for it, as U+FFFD where a reader needs valid text.
    bool strayBytesAsValue;
    // C1 controls (U+0080 to U+009F) escaped: a terminal may act on them as on ESC.
    bool escapesC1;
};

namespace {

using FormatRules = RecordWriter::FormatRules;

constexpr LineEnd kLineFeed{{'\n'}, 1};
constexpr LineEnd kCarriageReturnLineFeed{{'\r', '\n'}, 2};

// In the order of Format.
constexpr FormatRules kFormatRules[] = {
    {Layout::text, "", '\t', kLineFeed, Quoting::never, ' ', false, "                   ", true,
     true},
    {Layout::columns, "file\tline\tsequence\tevent\ttime\tmessage\tfields\n", '\t', kLineFeed,
     Quoting::never, 'T', false, "", true, false},
    {Layout::columns, "file,line,sequence,event,time,message,fields\r\n", ',',
     kCarriageReturnLineFeed, Quoting::whereNeeded, 'T', false, "", false, false},
    {Layout::jsonl, "", ',', kLineFeed, Quoting::always, 'T', true, "null", false, false},
};

const FormatRules& rulesOf(Format format) {
    return kFormatRules[static_cast<std::size_t>(format)];
}

// "00" to "99", so that numbers are written two digits a division: the numbers and times of
// a record took a fifth of the whole time when written one digit at a time.
struct DigitPairs {
    char digits[200];
    constexpr DigitPairs() : digits() {
        for (int i = 0; i < 100; ++i) {
            digits[2 * i] = static_cast<char>('0' + i / 10);
            digits[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

char* putTwoDigits(char* at, unsigned value) {
    std::memcpy(at, kDigitPairs.digits + 2 * value, 2);
    return at + 2;
}

char* append(char* at, std::string_view bytes) {
    std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
}

char* append(char* at, const LineEnd& lineEnd) {
    std::memcpy(at, lineEnd.bytes, sizeof lineEnd.bytes);
    return at + lineEnd.length;
}

// Copies text that has kCopyStep readable bytes after it (earlier in the output block, or a
// padded literal) kCopyStep bytes a step, the last step running past its end into what is
// written next or into the frame's room: a memcpy call for each short piece of a record cost
// more than the copy. A text in the block lies wholly before the destination, so what is
// kept of it is never overwritten before it is read.
char* copyInSteps(char* at, std::string_view text) {
    for (std::size_t done = 0; done < text.size(); done += kCopyStep)
        std::memcpy(at + done, text.data() + done, kCopyStep);
    return at + text.size();
}

// The digits of the magnitude, two a division, made from the right into a scratch buffer
// and then copied whole: the number of digits need not be known first. The copy writes
// kMostDigits bytes, past the number into the frame's room.
constexpr std::size_t kMostDigits = 20;
template <typename Unsigned> char* putDigits(char* at, Unsigned magnitude) {
    char scratch[2 * kMostDigits];
    char* end = scratch + kMostDigits;
    char* first = end;
    for (; magnitude >= 100; magnitude /= 100)
        putTwoDigits(first -= 2, static_cast<unsigned>(magnitude % 100));
    if (magnitude >= 10)
        putTwoDigits(first -= 2, static_cast<unsigned>(magnitude));
    else
        *--first = static_cast<char>('0' + magnitude);
    std::memcpy(at, first, kMostDigits);
    return at + (end - first);
}

// By hand rather than std::to_chars, which the run-time library does not inline, and in 32
// bits where the number fits, as division by a constant is cheaper there: the numbers of a
// record took an eighth of the whole time with to_chars.
char* appendNumber(char* at, int64_t value) {
    if (value < 0)
        *at++ = '-';
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    if (magnitude <= UINT32_MAX)
        return putDigits(at, static_cast<uint32_t>(magnitude));
    return putDigits(at, magnitude);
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

// A C1 control (U+0080 to U+009F) in its UTF-8 form.
bool isC1Control(std::string_view utf8) {
    return utf8.size() == 2 && static_cast<unsigned char>(utf8[0]) == 0xC2 &&
           static_cast<unsigned char>(utf8[1]) < 0xA0;
}

// What a character, in UTF-8, becomes in the format's output.
std::string outputOf(Format format, std::string_view utf8) {
    if (utf8.size() == 1) {
        std::string escaped = escapeOf(format, static_cast<unsigned char>(utf8[0]));
        return escaped.empty() ? std::string(utf8) : escaped;
    }
    if (rulesOf(format).escapesC1 && isC1Control(utf8))
        return hexEscape("\\u00", static_cast<unsigned char>(utf8[1]));
    return std::string(utf8);
}

std::string outputOfStrayByte(const FormatRules& rules, unsigned char byte) {
    return rules.strayBytesAsValue ? hexEscape("\\x", byte) : "\xEF\xBF\xBD";
}

bool isCsvSpecial(char c) {
    return (c == ',') | (c == '"') | (c == '\r') | (c == '\n');
}

#ifdef __SSE2__
// Whether one of the sixteen bytes at text is special to csv.
bool hasCsvSpecial(const char* text) {
    __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(',')),
                                             _mm_cmpeq_epi8(sixteen, _mm_set1_epi8('"'))),
                                _mm_or_si128(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8('\r')),
                                             _mm_cmpeq_epi8(sixteen, _mm_set1_epi8('\n'))));
    return _mm_movemask_epi8(hits) != 0;
}
#endif

// Sixteen bytes a step, the last step overlapping the one before rather than a byte at a time:
// a byte at a time, or find_first_of's search for each of the four in turn, made csv far
// slower than the other formats.
bool needsCsvQuotes(std::string_view text) {
#ifdef __SSE2__
    if (text.size() >= 16) {
        bool found = false;
        for (std::size_t at = 0; at + 16 <= text.size(); at += 16)
            found |= hasCsvSpecial(text.data() + at);
        return found || hasCsvSpecial(text.data() + text.size() - 16);
    }
#endif
    bool found = false;
    for (char c : text)
        found |= isCsvSpecial(c);
    return found;
}

} // namespace

RecordWriter::RecordWriter(Format format, std::FILE* out, bool showFileName)
    : format_(format), rules_(rulesOf(format)), out_(out), showFileName_(showFileName),
      buffer_(kBlockSize) {
    for (int byte = 0; byte < 256; ++byte)
        textPieces_[byte] = pieceOf(outputOf(format, utf8Of(static_cast<unsigned char>(byte))));
}

std::string RecordWriter::terminalText(std::string_view text) {
    std::string shown;
    for (char c : text)
        shown += outputOf(Format::text, utf8Of(static_cast<unsigned char>(c)));
    return shown;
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
    plain(rules_.header);
}

bool RecordWriter::quotes(std::string_view value) const {
    return rules_.quoting == Quoting::always ||
           (rules_.quoting == Quoting::whereNeeded && needsCsvQuotes(value));
}

std::string RecordWriter::shownFileName(std::string_view name) const {
    std::string shown;
    bool quoted = quotes(name);
    if (quoted)
        shown += '"';
    for (std::size_t at = 0; at < name.size();) {
        std::size_t start = at;
        uint32_t codePoint = 0;
        if (decodeUtf8(name, at, codePoint))
            shown += outputOf(format_, name.substr(start, at - start));
        else
            shown += outputOfStrayByte(rules_, static_cast<unsigned char>(name[at++]));
    }
    if (quoted)
        shown += '"';
    return shown;
}

void RecordWriter::record(std::string_view shownFile, int64_t line, const RecordLine& record,
                          const EventMessages& messages,
                          const std::vector<std::string_view>& fields) {
    const ConvertedLiterals* literals = literalsOf(record.event, messages);
    // Each field byte is converted into the message and copied into the fields column; the
    // field's TAB in the message, its separator and quotes take no more than that either.
    std::size_t most = kFrameSize + shownFile.size() + (literals ? literals->length : 0);
    for (std::string_view field : fields)
        most += 2 * kLongestPiece * (field.size() + 1);
    char* start = reserve(most);
    used_ += putRecord(start, shownFile, line, record, literals, fields) - start;
}

char* RecordWriter::putRecord(char* at, std::string_view shownFile, int64_t line,
                              const RecordLine& record, const ConvertedLiterals* literals,
                              const std::vector<std::string_view>& fields) {
    switch (rules_.layout) {
    case Layout::text:
        return putTextRecord(at, shownFile, record, literals, fields);
    case Layout::jsonl:
        return putJsonRecord(at, shownFile, line, record, literals, fields);
    case Layout::columns:
        break;
    }
    return putColumnsRecord(at, shownFile, line, record, literals, fields);
}

// Time, the event number in three digits at least, and the message.
char* RecordWriter::putTextRecord(char* at, std::string_view shownFile, const RecordLine& record,
                                  const ConvertedLiterals* literals,
                                  const std::vector<std::string_view>& fields) {
    if (showFileName_)
        at = append(append(at, shownFile), ": ");
    at = append(putTime(at, record), "  ");
    if (record.event < 100)
        at = append(at, record.event < 10 ? "00" : "0");
    at = append(appendNumber(at, record.event), "  ");
    return append(putMessage(at, literals, fields), rules_.lineEnd);
}

char* RecordWriter::putJsonRecord(char* at, std::string_view shownFile, int64_t line,
                                  const RecordLine& record, const ConvertedLiterals* literals,
                                  const std::vector<std::string_view>& fields) {
    at = append(append(append(at, "{\"file\":"), shownFile), ",\"line\":");
    at = append(appendNumber(at, line), ",\"sequence\":");
    at = append(appendNumber(at, record.sequence), ",\"event\":");
    at = append(appendNumber(at, record.event), ",\"time\":");
    at = append(putTime(at, record), ",\"message\":\"");
    at = append(putMessage(at, literals, fields), "\",\"fields\":[");
    return append(append(putFieldsColumn(at, fields), "]}"), rules_.lineEnd);
}

char* RecordWriter::putColumnsRecord(char* at, std::string_view shownFile, int64_t line,
                                     const RecordLine& record, const ConvertedLiterals* literals,
                                     const std::vector<std::string_view>& fields) {
    char separator = rules_.separator;
    at = append(at, shownFile);
    *at++ = separator;
    at = appendNumber(at, line);
    *at++ = separator;
    at = appendNumber(at, record.sequence);
    *at++ = separator;
    at = appendNumber(at, record.event);
    *at++ = separator;
    at = putTime(at, record);
    *at++ = separator;
    bool quoted = (literals && literals->needsQuotes) | csvQuotesOfFields(fields);
    if (quoted)
        *at++ = '"';
    at = putMessage(at, literals, fields);
    if (quoted)
        *at++ = '"';
    return append(putFieldsColumn(at, fields), rules_.lineEnd);
}

// Which fields csv puts in quotes, worked out once for the message and the fields column;
// true when any is. The fields lie one after another in their line, TABs between them: one
// scan over all of them settles the usual record, which has nothing to quote.
bool RecordWriter::csvQuotesOfFields(const std::vector<std::string_view>& fields) {
    anyFieldQuoted_ = false;
    if (rules_.quoting != Quoting::whereNeeded || fields.empty())
        return false;
    const char* first = fields.front().data();
    const char* end = fields.back().data() + fields.back().size();
    if (!needsCsvQuotes(std::string_view(first, static_cast<std::size_t>(end - first))))
        return false;
    fieldQuotes_.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        fieldQuotes_[i] = needsCsvQuotes(fields[i]);
    anyFieldQuoted_ = true;
    return true;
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
        // Each part is kept with kCopyStep bytes after it, which copyInSteps may read.
        converted->padded.reserve(parts->size());
        for (const std::string& part : *parts) {
            std::string& bytes = converted->padded.emplace_back(
                part.size() * kLongestPiece + kCopySlack + kCopyStep, '\0');
            char* end = convert(part, bytes.data());
            converted->parts.emplace_back(bytes.data(), end - bytes.data());
            converted->length += converted->parts.back().size();
            converted->needsQuotes |=
                rules_.quoting == Quoting::whereNeeded && needsCsvQuotes(part);
        }
        literals_[index] = std::move(converted);
    }
    return literals_[index].get();
}

// As EventMessages::render: each field is converted into its place in the message, and kept
// there for the fields column.
char* RecordWriter::putMessage(char* at, const ConvertedLiterals* literals,
                               const std::vector<std::string_view>& fields) {
    convertedFields_.clear();
    auto putField = [this, &at](std::string_view field) {
        char* start = at;
        at = convert(field, at);
        convertedFields_.emplace_back(start, at - start);
    };
    const Piece& tab = textPieces_['\t'];
    assembleMessage(
        literals ? literals->parts.size() : 0, fields.size(),
        [&](std::size_t i) { at = copyInSteps(at, literals->parts[i]); },
        [&](std::size_t i) { putField(fields[i]); },
        [&] { at = append(at, std::string_view(tab.bytes, tab.length)); });
    return at;
}

// The fields as putMessage converted them: each after a separator in tsv and csv, as a JSON
// array's strings in jsonl.
char* RecordWriter::putFieldsColumn(char* at, const std::vector<std::string_view>& fields) const {
    bool jsonArray = rules_.layout == Layout::jsonl;
    bool allQuoted = rules_.quoting == Quoting::always;
    char separator = rules_.separator;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!jsonArray || i > 0)
            *at++ = separator;
        bool quoted = allQuoted || (anyFieldQuoted_ && fieldQuotes_[i]);
        if (quoted)
            *at++ = '"';
        at = copyInSteps(at, convertedFields_[i]);
        if (quoted)
            *at++ = '"';
    }
    return at;
}

void RecordWriter::notRecord(std::string_view shownFile, int64_t line, std::string_view raw) {
    char* start = reserve(kFrameSize + shownFile.size() + kLongestPiece * raw.size());
    used_ += putNotRecord(start, shownFile, line, raw) - start;
}

char* RecordWriter::putNotRecord(char* at, std::string_view shownFile, int64_t line,
                                 std::string_view raw) {
    switch (rules_.layout) {
    case Layout::text:
        if (showFileName_)
            at = append(append(at, shownFile), ": ");
        at = append(appendNumber(append(at, "line "), line), ": not a record: ");
        return append(convert(raw, at), rules_.lineEnd);
    case Layout::jsonl:
        at = append(append(append(at, "{\"file\":"), shownFile), ",\"line\":");
        at = append(appendNumber(at, line), ",\"raw\":");
        return append(append(putValue(at, raw), "}"), rules_.lineEnd);
    case Layout::columns:
        break;
    }
    // Sequence, event and time stay empty, which no record has; the message column holds the
    // line.
    char separator = rules_.separator;
    at = append(at, shownFile);
    *at++ = separator;
    at = appendNumber(at, line);
    for (int column = 0; column < 4; ++column)
        *at++ = separator;
    return append(putValue(at, raw), rules_.lineEnd);
}

void RecordWriter::plain(std::string_view text) {
    char* start = reserve(text.size());
    used_ += append(start, text) - start;
}

bool RecordWriter::flush() {
    writeOut();
    if (!failed_ && std::fflush(out_) != 0)
        noteFailure();
    return !failed_;
}

// Once a write has failed nothing more is written: a reader that has gone away does not come
// back.
void RecordWriter::writeOut() {
    if (used_ > 0 && !failed_ && !writeBlock())
        noteFailure();
    used_ = 0;
}

bool RecordWriter::writeBlock() {
    if (sink_)
        return sink_(buffer_.data(), used_);
    return std::fwrite(buffer_.data(), 1, used_, out_) == used_;
}

void RecordWriter::noteFailure() {
    failed_ = true;
    error_ = errno;
}

// Room for count bytes at the end of the block, which is written out first when they would
// not fit.
char* RecordWriter::reserve(std::size_t count) {
    if (buffer_.size() - used_ < count) {
        writeOut();
        if (buffer_.size() < count)
            buffer_.resize(count);
    }
    return buffer_.data() + used_;
}

// Every piece is copied as a whole 8-byte unit and the position moved by its length: one
// table look-up and one store per input byte, with no branch on the kind of byte.
char* RecordWriter::convert(std::string_view text, char* out) const {
    for (char c : text) {
        const Piece& piece = textPieces_[static_cast<unsigned char>(c)];
        std::memcpy(out, &piece, sizeof piece);
        out += piece.length;
    }
    return out;
}

char* RecordWriter::putValue(char* at, std::string_view text) const {
    bool quoted = quotes(text);
    if (quoted)
        *at++ = '"';
    at = convert(text, at);
    if (quoted)
        *at++ = '"';
    return at;
}

char* RecordWriter::putTime(char* at, const RecordLine& record) const {
    if (!record.stamped)
        return append(at, rules_.noTime);
    // ISO 8601 local time.
    const Timestamp& t = record.time;
    bool quoted = rules_.quotedTime;
    char dateTimeSeparator = rules_.dateTimeSeparator;
    if (quoted)
        *at++ = '"';
    at = putTwoDigits(putTwoDigits(at, t.year / 100), t.year % 100);
    *at++ = '-';
    at = putTwoDigits(at, t.month);
    *at++ = '-';
    at = putTwoDigits(at, t.day);
    *at++ = dateTimeSeparator;
    at = putTwoDigits(at, t.hour);
    *at++ = ':';
    at = putTwoDigits(at, t.minute);
    *at++ = ':';
    at = putTwoDigits(at, t.second);
    if (quoted)
        *at++ = '"';
    return at;
}

} // namespace prtcat
