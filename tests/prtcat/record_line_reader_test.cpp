// Reading record lines back: what is a record, and how a stream is cut into lines.
#include "tools/prtcat/record_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using prtcat::LineReader;
using prtcat::RecordLine;

// A record line has four parts set apart by TABs: "#" with the sequence, "Evn=" with the event, a
// stamp field that may be empty, and the parameters. One record object is parsed into three times
// here, so the later checks also show that nothing is left over from the line before.
TEST(RecordLineReading, TakesTheWritersLinesApart) {
    RecordLine record;
    ASSERT_TRUE(
        prtcat::parseRecordLine("#00017\tEvn=015\tST=14:05:09 21.12.2003\toper1\t\tlast", record));
    EXPECT_EQ(record.sequence, 17);
    EXPECT_EQ(record.event, 15);
    ASSERT_TRUE(record.stamped);
    EXPECT_EQ(record.time.year, 2003);
    EXPECT_EQ(record.time.month, 12);
    EXPECT_EQ(record.time.day, 21);
    EXPECT_EQ(record.time.hour, 14);
    EXPECT_EQ(record.time.minute, 5);
    EXPECT_EQ(record.time.second, 9);
    std::vector<std::string_view> fields;
    prtcat::splitFields(record.parameters, fields);
    // Two TABs in a row enclose an empty field, and it counts: "oper1\t\tlast" gives three fields,
    // so later parameters keep their positions.
    EXPECT_EQ(fields, (std::vector<std::string_view>{"oper1", "", "last"}));

    // The stamp field is present but empty, so the second TAB ends it and "ping" starts the
    // parameters.
    ASSERT_TRUE(prtcat::parseRecordLine("#00001\tEvn=002\t\tping", record));
    // The line before had set stamped to true, so this also shows that parsing clears it.
    EXPECT_FALSE(record.stamped);
    prtcat::splitFields(record.parameters, fields);
    EXPECT_EQ(fields, (std::vector<std::string_view>{"ping"}));

    // Numbers wider than the printf width, and a parameter part that formatted to nothing.
    ASSERT_TRUE(prtcat::parseRecordLine("#123456\tEvn=1201\t", record));
    EXPECT_EQ(record.sequence, 123456);
    EXPECT_EQ(record.event, 1201);
    prtcat::splitFields(record.parameters, fields);
    // An empty parameter part gives no fields at all, not one empty field. The TAB after the event
    // is what makes this line a record; the same shape without it is refused further down.
    EXPECT_TRUE(fields.empty());
}

TEST(RecordLineReading, TakesLeapDaysAndLeapSeconds) {
    // February 29 is taken in 2004, which is divisible by 4, and in 2000, a century divisible by
    // 400. The refused dates below hold the other side of the rule with 1903-style years such as
    // 2003, and with 1900.
    for (const char* line : {"#00001\tEvn=015\tST=23:59:60 31.12.2016\tx",
                             "#00001\tEvn=015\tST=12:00:00 29.02.2004\tx",
                             "#00001\tEvn=015\tST=12:00:00 29.02.2000\tx",
                             "#00001\tEvn=015\tST=12:00:00 31.12.2003\tx"}) {
        RecordLine record;
        EXPECT_TRUE(prtcat::parseRecordLine(line, record)) << line;
    }
    RecordLine leap, next;
    ASSERT_TRUE(prtcat::parseRecordLine("#00001\tEvn=015\tST=23:59:60 31.12.2016\tx", leap));
    ASSERT_TRUE(prtcat::parseRecordLine("#00002\tEvn=015\tST=00:00:00 01.01.2017\tx", next));
    EXPECT_EQ(leap.time.second, 60);
    // The key must keep second 60 as a value of its own. If it were carried over into the next
    // minute, both stamps would have the same key and the order of the two records would be lost.
    EXPECT_LT(leap.time.key(), next.time.key());
}

TEST(RecordLineReading, RefusesWhatIsNotARecord) {
    // Apart from the empty line and "garbage", an entry departs from a readable record in one
    // place, so that its refusal can be put down to that one check. Keep to this when adding
    // lines.
    const char* const lines[] = {
        "",
        "garbage",
        "00017\tEvn=015\t\tx",                     // no "#"
        "#\tEvn=015\t\tx",                         // no sequence digits
        "#00017 Evn=015\t\tx",                     // space for TAB
        "#00017\tEvent=015\t\tx",                  // another name
        "#00017\tEvn=\t\tx",                       // no event digits
        "#00017\tEvn=000\t\tx",                    // no type has number 0
        "#00017\tEvn=-15\t\tx",                    // nor a negative one
        "#00017\tEvn=015",                         // the stamp field is missing
        "#00017\tEvn=015\tx",                      // a stamp field that is not one
        "#00017\tEvn=015\tST=\tx",                 // an empty stamp
        "#00017\tEvn=015\tST=14:05 21.12.2003\tx", // no seconds
        "#00017\tEvn=015\tST=24:05:09 21.12.2003\tx",
        "#00017\tEvn=015\tST=14:05:09 32.12.2003\tx",
        "#00017\tEvn=015\tST=14:05:09 21.13.2003\tx",
        "#00017\tEvn=015\tST=14:05:09 21.12.03\tx",
        "#00017\tEvn=015\tST=12:00:00 31.02.2003\tx", // a day the month does not have
        "#00017\tEvn=015\tST=12:00:00 29.02.2003\tx", // not a leap year
        "#00017\tEvn=015\tST=12:00:00 29.02.1900\tx", // nor is a century not divisible by 400
        "#00017\tEvn=015\tST=12:00:00 31.04.2003\tx",
        "#99999999999\tEvn=015\t\tx", // beyond the 32-bit counter
    };
    for (const char* line : lines) {
        RecordLine record;
        EXPECT_FALSE(prtcat::parseRecordLine(line, record)) << line;
    }
}

// A source that hands out the text a few bytes at a time, and nothing once it is used up.
LineReader::Source sourceOf(const std::string& text, std::size_t step) {
    auto at = std::make_shared<std::size_t>(0);
    return [text, step, at](char* buffer, std::size_t capacity) {
        // The count is capped by the bytes left, so the position cannot pass the end of the text
        // and the subtraction cannot wrap around.
        std::size_t count = std::min({step, capacity, text.size() - *at});
        text.copy(buffer, count, *at);
        *at += count;
        return count;
    };
}

// Holds its own copy of the text, so collected lines stay comparable while the reader moves on.
struct ReadLine {
    LineReader::Result result;
    std::string text;
    int64_t number;
    bool operator==(const ReadLine& other) const {
        return result == other.result && text == other.text && number == other.number;
    }
};

std::vector<ReadLine> readAll(LineReader& reader) {
    std::vector<ReadLine> lines;
    std::string_view text;
    // The line number is taken straight after the call that gave the line, because the next call
    // may change it. Text without a line feed at the end of the source is not collected; rest()
    // gives that.
    for (LineReader::Result result; (result = reader.next(text)) != LineReader::Result::end;)
        lines.push_back({result, std::string(text), reader.lineNumber()});
    return lines;
}

TEST(LineReading, CutsAtLineFeedsWhateverTheChunks) {
    const std::string text = "#00000\tEvn=002\t\ta\r\nbare line feed\n\r\n\nlast";
    // A step of 1 parts each carriage return from its line feed, while 4096 hands over the whole
    // text in one call.
    for (std::size_t step : {1, 2, 7, 4096}) {
        LineReader reader(sourceOf(text, step));
        std::vector<ReadLine> expected = {{LineReader::Result::line, "#00000\tEvn=002\t\ta", 1},
                                          {LineReader::Result::line, "bare line feed", 2},
                                          {LineReader::Result::line, "", 3},
                                          {LineReader::Result::line, "", 4}};
        EXPECT_EQ(readAll(reader), expected) << step;
        std::string_view rest;
        EXPECT_EQ(reader.rest(rest), LineReader::Result::line);
        EXPECT_EQ(rest, "last");
        EXPECT_EQ(reader.lineNumber(), 5);
        EXPECT_EQ(reader.rest(rest), LineReader::Result::end);
    }
}

TEST(LineReading, AnUnfinishedLineWaitsForItsEnd) {
    std::string appended = "#00000\tEvn=002\t\tfir";
    std::size_t at = 0;
    // The source reads the string by reference, so text appended later is seen by the next call,
    // as with a file that is still growing.
    LineReader reader([&](char* buffer, std::size_t capacity) {
        std::size_t count = std::min(capacity, appended.size() - at);
        appended.copy(buffer, count, at);
        at += count;
        return count;
    });
    std::string_view text;
    EXPECT_EQ(reader.next(text), LineReader::Result::end);
    appended += "st\r";
    // The carriage return alone does not end the line; it is held until the line feed arrives and
    // is then dropped with it.
    EXPECT_EQ(reader.next(text), LineReader::Result::end);
    appended += "\n#00001";
    ASSERT_EQ(reader.next(text), LineReader::Result::line);
    EXPECT_EQ(text, "#00000\tEvn=002\t\tfirst");
    EXPECT_EQ(reader.next(text), LineReader::Result::end);
    appended += "\tEvn=002\t\tsecond\r\n";
    ASSERT_EQ(reader.next(text), LineReader::Result::line);
    EXPECT_EQ(text, "#00001\tEvn=002\t\tsecond");
    // Five calls of next() gave two lines; the three that returned end did not advance the number.
    EXPECT_EQ(reader.lineNumber(), 2);
}

TEST(LineReading, AnOverlongLineComesInPiecesOfOneLineNumber) {
    const std::size_t limit = LineReader::kMaxLineLength;
    std::string text = std::string(limit * 2 + 10, 'x') + "\nnext\n";
    LineReader reader(sourceOf(text, 100000));
    std::vector<ReadLine> lines = readAll(reader);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].result, LineReader::Result::piece);
        EXPECT_EQ(lines[i].number, 1);
    }
    EXPECT_EQ(lines[0].text.size(), limit);
    EXPECT_EQ(lines[2].text.size(), 10u);
    EXPECT_EQ(lines[3], (ReadLine{LineReader::Result::line, "next", 2}));
}

// A line longer than what the reader holds at first, but within the longest, comes whole.
TEST(LineReading, ALongLineComesWhole) {
    // Five times the initial capacity and a little more, so the reader has to grow its buffer and
    // keep what it has already read.
    std::string line(LineReader::kInitialCapacity * 5 + 3, 'y');
    LineReader reader(sourceOf("short\n" + line + "\nnext\n", 9000));
    std::vector<ReadLine> expected = {{LineReader::Result::line, "short", 1},
                                      {LineReader::Result::line, line, 2},
                                      {LineReader::Result::line, "next", 3}};
    EXPECT_EQ(readAll(reader), expected);
}

} // namespace
