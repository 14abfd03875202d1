// Reading the journal back: cutting a byte stream into lines and taking a record line apart
// into its sequence number, event number, time stamp and parameter fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace prtcat {

// A time stamp as the journal writes it: the writer's local time, no zone.
struct Timestamp {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // A number that grows with the time, for ordering and comparing stamps; fromKey gives the
    // time back.
    int64_t key() const;
    static Timestamp fromKey(int64_t value);
};

// Whether the day exists in the Gregorian calendar (no 31 February, 29 February in leap years).
bool isCalendarDate(int year, int month, int day);

// Whether each part is in its range: a calendar date, and a time of day whose second may be a
// leap second, one the run-time's local time can give. Inline, as the stamp of every record
// is checked by it.
inline bool isValidTime(const Timestamp& time) {
    return time.hour >= 0 && time.minute >= 0 && time.second >= 0 && time.year >= 0 &&
           time.hour <= 23 && time.minute <= 59 && time.second <= 60 &&
           isCalendarDate(time.year, time.month, time.day);
}

// The value of the count decimal digits from first on, or -1 when one is not a digit; the
// caller makes sure they are there. Inline: the stamps of every record are read by it.
inline int digitsAt(std::string_view text, std::size_t first, std::size_t count) {
    int value = 0;
    unsigned notDigit = 0;
    for (std::size_t at = first; at < first + count; ++at) {
        unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
        notDigit |= digit > 9;
        value = value * 10 + static_cast<int>(digit);
    }
    return notDigit ? -1 : value;
}

// Reads "hh:mm:ss dd.mm.yyyy", the form of the "ST=" field; false for anything else.
bool parseTimestamp(std::string_view text, Timestamp& time);

struct RecordLine {
    int32_t sequence = 0;
    int32_t event = 0;
    bool stamped = false;
    Timestamp time;
    // The parameter fields as the line holds them, each led by a TAB; empty when there are none.
    std::string_view parameters;
};

// Takes one line (without its line end) apart: "#" sequence, TAB, "Evn=" number, TAB, the
// stamp field (empty or "ST=" and a time stamp), then TAB-led fields. False for a line that
// is not a record, which leaves the record in no particular state.
bool parseRecordLine(std::string_view line, RecordLine& record);

// The fields of a parameter part, in order; none for an empty part.
void splitFields(std::string_view parameters, std::vector<std::string_view>& fields);

// Cuts a byte stream into lines ended by LF; a CR before the LF is not part of the line. It
// holds at most one line: a run of more than kMaxLineLength bytes without LF, which no record
// can be, comes in pieces of that length.
class LineReader {
  public:
    static constexpr std::size_t kMaxLineLength = 1 << 20;
    static constexpr std::size_t kInitialCapacity = 32 << 10;

    // Fills the buffer with up to capacity bytes and returns their number; 0 when the stream
    // has nothing more for now.
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    enum class Result { line, piece, end };

    // The buffer starts at kInitialCapacity and grows for a long line; while reads fill it, it
    // also grows up to readAhead, so that a large file is read in fewer, larger reads.
    explicit LineReader(Source source, std::size_t readAhead = kInitialCapacity);

    // The next whole line, or a piece of an over-long one, or end when the source has nothing
    // more for now; an unfinished line stays held, so that a later call can finish it.
    Result next(std::string_view& text);
    // What is held of an unfinished last line, handed out once: line (or piece, when it ends
    // an over-long line), or end when nothing is held.
    Result rest(std::string_view& text);
    // The number, from 1, of the line that the text last handed out belongs to.
    int64_t lineNumber() const { return lineNumber_; }

  private:
    bool fill();

    Source source_;
    std::size_t readAhead_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t scanned_ = 0;
    int64_t lineNumber_ = 0;
    int64_t nextLineNumber_ = 1;
    bool insideLongLine_ = false;
};

} // namespace prtcat
