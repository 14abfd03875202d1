#include "tools/prtcat/record_line_reader.h"

#include "protocol/record_format.h"

#include <algorithm>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace prtcat {

namespace {

using std32::record::kEventKey;
using std32::record::kFieldSeparator;
using std32::record::kSequenceMark;
using std32::record::kStampDay;
using std32::record::kStampHour;
using std32::record::kStampKey;
using std32::record::kStampLayout;
using std32::record::kStampLength;
using std32::record::kStampMinute;
using std32::record::kStampMonth;
using std32::record::kStampSecond;
using std32::record::kStampSeparators;
using std32::record::kStampYear;
using std32::record::StampPart;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool readSeparator(std::string_view text, std::size_t& at, char separator) {
    if (at >= text.size() || text[at] != separator)
        return false;
    ++at;
    return true;
}

// Reads a decimal number that printf "%05i" or "%03i" wrote: an optional minus sign and at
// least one digit, within 32 bits.
// Ten digits at most (more could overflow even 64 bits), so the range is checked once, at the
// end, and not a digit at a time.
bool readNumber(std::string_view text, std::size_t& at, int32_t& value) {
    bool negative = at < text.size() && text[at] == '-';
    if (negative)
        ++at;
    std::size_t first = at;
    int64_t magnitude = 0;
    for (; at < text.size() && isDigit(text[at]) && at - first <= 10; ++at)
        magnitude = magnitude * 10 + (text[at] - '0');
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (at == first || at - first > 10 || signedValue > std::numeric_limits<int32_t>::max() ||
        signedValue < std::numeric_limits<int32_t>::min())
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

// The first such byte from first on, or null. Inline, sixteen bytes a step: lines and fields
// are short, and a call of memchr for each line and field took a sixth of the reading.
const char* findByte(const char* first, const char* end, char byte) {
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(byte);
    for (; end - first >= 16; first += 16) {
        __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        if (int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, wanted)))
            return first + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    return static_cast<const char*>(
        std::memchr(first, byte, static_cast<std::size_t>(end - first)));
}

// The prefix's length is known when compiled, so the comparison needs no call.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.size() - at >= prefix.size() &&
           std::memcmp(text.data() + at, prefix.data(), prefix.size()) == 0;
}

int stampPart(std::string_view text, StampPart part) {
    return digitsAt(text, part.at, part.width);
}

bool hasStampSeparators(std::string_view text) {
    for (std::size_t at : kStampSeparators) {
        if (text[at] != kStampLayout[at])
            return false;
    }
    return true;
}

} // namespace

bool isCalendarDate(int year, int month, int day) {
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDaysInMonth[month - 1] + (month == 2 && leapYear ? 1 : 0);
}

// Each part in a range of its own: seconds 0 to 60, minutes 0 to 59, hours 0 to 23, days 1 to
// 31 (0 is left unused), months 1 to 12.
int64_t Timestamp::key() const {
    return ((((int64_t{year} * 13 + month) * 32 + day) * 24 + hour) * 60 + minute) * 61 + second;
}

Timestamp Timestamp::fromKey(int64_t value) {
    Timestamp time;
    time.second = static_cast<int>(value % 61);
    value /= 61;
    time.minute = static_cast<int>(value % 60);
    value /= 60;
    time.hour = static_cast<int>(value % 24);
    value /= 24;
    time.day = static_cast<int>(value % 32);
    value /= 32;
    time.month = static_cast<int>(value % 13);
    time.year = static_cast<int>(value / 13);
    return time;
}

// Every part has a fixed place: read there, with no search and no branch a digit (the stamps
// took a quarter of the reading when read part after part).
bool parseTimestamp(std::string_view text, Timestamp& time) {
    if (text.size() != kStampLength || !hasStampSeparators(text))
        return false;
    Timestamp parsed{stampPart(text, kStampYear),   stampPart(text, kStampMonth),
                     stampPart(text, kStampDay),    stampPart(text, kStampHour),
                     stampPart(text, kStampMinute), stampPart(text, kStampSecond)};
    if (!isValidTime(parsed))
        return false;
    time = parsed;
    return true;
}

// The record is filled in as the line is read rather than copied at the end: copying a
// structure just written field by field stalls the processor on every line.
bool parseRecordLine(std::string_view line, RecordLine& record) {
    std::size_t at = 0;
    if (!readSeparator(line, at, kSequenceMark) || !readNumber(line, at, record.sequence) ||
        !readSeparator(line, at, kFieldSeparator) || !startsWith(line, at, kEventKey))
        return false;
    at += kEventKey.size();
    if (!readNumber(line, at, record.event) || record.event < 1 ||
        !readSeparator(line, at, kFieldSeparator))
        return false;
    record.stamped = at < line.size() && line[at] != kFieldSeparator;
    std::size_t stampEnd = at;
    if (record.stamped) {
        // "ST=" and a time stamp, which has a fixed length: the field's end needs no search.
        std::size_t stampStart = at + kStampKey.size();
        stampEnd = stampStart + kStampLength;
        if (!startsWith(line, at, kStampKey) || stampEnd > line.size() ||
            (stampEnd < line.size() && line[stampEnd] != kFieldSeparator) ||
            !parseTimestamp(line.substr(stampStart, kStampLength), record.time))
            return false;
    }
    record.parameters = line.substr(stampEnd);
    return true;
}

void splitFields(std::string_view parameters, std::vector<std::string_view>& fields) {
    fields.clear();
    if (parameters.empty())
        return;
    // Every field is led by a TAB: the first one is at position 0. The fields are made in
    // place: a string_view made first and then copied in is a stall on each field.
    const char* start = parameters.data() + 1;
    const char* end = parameters.data() + parameters.size();
    for (const char* tab; (tab = findByte(start, end, '\t')) != nullptr; start = tab + 1)
        fields.emplace_back(start, static_cast<std::size_t>(tab - start));
    fields.emplace_back(start, static_cast<std::size_t>(end - start));
}

// Small at first, as many files may be read at once; it grows for a long line, up to twice the
// longest, where a whole line always fits after what came before it is moved out.
LineReader::LineReader(Source source, std::size_t readAhead)
    : source_(std::move(source)), readAhead_(readAhead), buffer_(kInitialCapacity) {}

LineReader::Result LineReader::next(std::string_view& text) {
    for (;;) {
        const char* base = buffer_.data();
        const char* lineFeed = findByte(base + scanned_, base + end_, '\n');
        std::size_t feed = lineFeed ? static_cast<std::size_t>(lineFeed - base) : end_;
        if (feed - begin_ > kMaxLineLength) {
            text = std::string_view(base + begin_, kMaxLineLength);
            begin_ += kMaxLineLength;
            scanned_ = begin_;
            lineNumber_ = nextLineNumber_;
            insideLongLine_ = true;
            return Result::piece;
        }
        if (lineFeed) {
            std::size_t length = feed - begin_;
            if (length > 0 && base[feed - 1] == '\r')
                --length;
            text = std::string_view(base + begin_, length);
            begin_ = scanned_ = feed + 1;
            lineNumber_ = nextLineNumber_++;
            Result result = insideLongLine_ ? Result::piece : Result::line;
            insideLongLine_ = false;
            return result;
        }
        scanned_ = end_;
        if (!fill())
            return Result::end;
    }
}

LineReader::Result LineReader::rest(std::string_view& text) {
    if (begin_ == end_)
        return Result::end;
    text = std::string_view(buffer_.data() + begin_, end_ - begin_);
    begin_ = scanned_ = end_;
    lineNumber_ = nextLineNumber_++;
    Result result = insideLongLine_ ? Result::piece : Result::line;
    insideLongLine_ = false;
    return result;
}

// Moves the unfinished line to the front, makes room when it fills the buffer, and reads
// behind it.
bool LineReader::fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        scanned_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size())
        buffer_.resize(std::min(2 * buffer_.size(), 2 * kMaxLineLength));
    std::size_t room = buffer_.size() - end_;
    std::size_t got = source_(buffer_.data() + end_, room);
    end_ += got;
    if (got == room && buffer_.size() < readAhead_)
        buffer_.resize(std::min(2 * buffer_.size(), readAhead_));
    return got > 0;
}

} // namespace prtcat
