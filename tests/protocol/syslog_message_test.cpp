// The syslog messages of the journal's records, read back by RFC 5424's grammar (section 6)
// and RFC 6587's octet counting, and the collector settings.
#include "protocol/rfc5424_reader.h"
#include "protocol/syslog_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using std32::SyslogTarget;
using std32::SyslogTransport;
using test::Rfc5424Reader;

// Checks message building, framing, field splitting and setting parsing by direct calls, with no
// collector running. The message tests start from one fixed record, change what matters to them,
// and pass the built bytes through a separate grammar reader that hands the fields back for
// comparison. A reading error fails the test but does not stop it, so later checks then see
// whatever the reader had filled in. The settings tests compare a parsed target with tables of
// accepted and refused texts.
Rfc5424Reader::Message readBack(std::string_view bytes) {
    Rfc5424Reader::Message message;
    std::string error = Rfc5424Reader(bytes).read(message);
    EXPECT_EQ(error, "") << bytes;
    return message;
}

// std::tm counts years from 1900 and months from 0, so 103, 1 and 1 are 2003-02-01, and 180
// minutes become +03:00. The fields and the message are left for each test to set; the other
// values recur in expected texts, so changing one here breaks those.
std32::SyslogRecord sampleRecord() {
    std32::SyslogRecord record;
    record.facility = 16;
    record.localTime.tm_year = 103;
    record.localTime.tm_mon = 1;
    record.localTime.tm_mday = 1;
    record.localTime.tm_hour = 9;
    record.localTime.tm_min = 5;
    record.localTime.tm_sec = 7;
    record.utcOffsetMinutes = 180;
    record.hostName = "SRV01";
    record.appName = "scan";
    record.processId = 4711;
    record.event = 15;
    record.sequence = 17;
    return record;
}

TEST(SyslogMessage, ARecordIsOneMessageOfTheGrammarWithItsFieldsInUtf8) {
    // "Иванов" in code page 1251, then values that need escaping.
    std::string ivanov = "\xc8\xe2\xe0\xed\xee\xe2";
    std32::SyslogRecord record = sampleRecord();
    record.fields = {ivanov, "a\"b\\c]d", "", "line\nbreak"};
    std::string text = "User " + ivanov + " [x]";
    record.message = text;
    std::string bytes = std32::syslogMessage(record);
    // The priority is facility * 8 + 6, here 16 * 8 + 6 = 134. Inside a parameter value the quote,
    // the backslash and the closing bracket each get a backslash, while the line break passes as
    // it is. The "[x]" after the byte order mark is message text and takes no escape.
    EXPECT_EQ(bytes,
              "<134>1 2003-02-01T09:05:07+03:00 SRV01 scan 4711 15 [std32@32473 seq=\"17\" "
              "p1=\"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2\" p2=\"a\\\"b\\\\c\\]d\" "
              "p3=\"\" p4=\"line\nbreak\"] \xEF\xBB\xBFUser "
              "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2 [x]");
    Rfc5424Reader::Message message = readBack(bytes);
    EXPECT_EQ(message.priority, 134);
    EXPECT_EQ(message.msgId, "15");
    // seq comes before p1 to p4, which makes five, so index 2 below is p2. The assertion stops the
    // test before that index could run past the end.
    ASSERT_EQ(message.parameters.size(), 5u);
    EXPECT_EQ(message.parameters[2].value, "a\"b\\c]d");
    EXPECT_TRUE(message.bom);
}

// Each case must read back by the grammar, whatever the header's sources hold.
TEST(SyslogMessage, HeaderFieldsStayInsideTheGrammar) {
    // Offsets are signed minutes: -330 is 5 * 60 + 30 west, "-05:30". An empty name becomes "-", a
    // space or a byte outside ASCII becomes "_", one for each byte, and long names are cut to 255
    // characters for the host and 48 for the program.
    struct Case {
        int facility;
        int offset;
        std::string hostName, appName;
        std::string expectedHost, expectedApp, expectedOffset;
        int expectedPriority;
    } cases[] = {
        {0, 0, "PC", "scan", "PC", "scan", "+00:00", 6},
        {23, -330, "PC", "scan", "PC", "scan", "-05:30", 190},
        {16, 60, "", "", "-", "-", "+01:00", 134},
        {16, 0, "my host", "\xd1\xea\xe0\xed", "my_host", "____", "+00:00", 134},
        {16, 0, std::string(300, 'h'), std::string(60, 'a'), std::string(255, 'h'),
         std::string(48, 'a'), "+00:00", 134},
    };
    for (const Case& c : cases) {
        std32::SyslogRecord record = sampleRecord();
        record.facility = c.facility;
        record.utcOffsetMinutes = c.offset;
        record.hostName = c.hostName;
        record.appName = c.appName;
        Rfc5424Reader::Message message = readBack(std32::syslogMessage(record));
        EXPECT_EQ(message.priority, c.expectedPriority);
        EXPECT_EQ(message.hostName, c.expectedHost);
        EXPECT_EQ(message.appName, c.expectedApp);
        // The date and time up to the seconds take 19 characters, so the rest is the offset alone.
        EXPECT_EQ(message.timestamp.substr(19), c.expectedOffset);
    }
}

TEST(SyslogMessage, FramesCountTheOctetsOfTheMessage) {
    std::string message = std32::syslogMessage(sampleRecord());
    std::string frame = std32::octetCountedFrame(message);
    // The message has spaces of its own; the first one in the frame ends the count.
    std::size_t space = frame.find(' ');
    EXPECT_EQ(std::stoul(frame.substr(0, space)), message.size());
    EXPECT_EQ(frame.substr(space + 1), message);
}

// Long texts in MSG and in the fields, with two-byte letters and characters that take an
// escape, around the limit: each datagram reads back whole, as much as fits is kept, and what
// is kept is the start of what the whole message holds.
TEST(SyslogMessage, DatagramsAreCutAt2048BytesAndStayWholeByTheGrammar) {
    // Lengths are in characters before conversion. The sample header, one field of 10 and the byte
    // order mark take 104 bytes, so 100 letters give 304 bytes and fit, while 1980 letters give
    // 4064 and must be cut. The later rows make the fields alone exceed the limit.
    struct Case {
        std::size_t messageLength, fieldLength, fields;
    } cases[] = {{100, 10, 1},  {1980, 10, 1}, {1991, 10, 1}, {1992, 10, 1},  {5000, 10, 1},
                 {10, 3000, 1}, {10, 1900, 2}, {10, 1000, 5}, {4000, 600, 3}, {0, 2040, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.messageLength) + " " + std::to_string(c.fieldLength) + "x" +
                     std::to_string(c.fields));
        std32::SyslogRecord record = sampleRecord();
        std::string text(c.messageLength, '\xc6'); // a letter of two bytes in UTF-8
        std::string field;
        // Every third character is a bracket that needs a backslash and the others are two-byte
        // letters, so each takes two bytes and a cut at an arbitrary byte could split either kind.
        for (std::size_t i = 0; i < c.fieldLength; ++i)
            field += i % 3 == 0 ? ']' : '\xe6';
        record.message = text;
        record.fields.assign(c.fields, field);
        std::string whole = std32::syslogMessage(record);
        std::string datagram = std32::syslogMessage(record, std32::kSyslogDatagramLimit);
        EXPECT_LE(datagram.size(), std32::kSyslogDatagramLimit);
        // A message that fits must not change at all. A longer one may leave at most 8 bytes
        // unused, which gives the cut room to fall between whole characters.
        if (whole.size() <= std32::kSyslogDatagramLimit)
            EXPECT_EQ(datagram, whole);
        else
            EXPECT_GE(datagram.size(), std32::kSyslogDatagramLimit - 8);
        Rfc5424Reader::Message cut = readBack(datagram);
        Rfc5424Reader::Message full = readBack(whole);
        // The mark must survive even where the fields use up the room and little or no message
        // text is left.
        EXPECT_TRUE(cut.bom);
        // Compares only as many bytes as the datagram kept, so this is a test for a prefix, and an
        // empty text passes.
        EXPECT_EQ(full.msg.compare(0, cut.msg.size(), cut.msg), 0);
        // Parameters at the end may be missing from the datagram, but there must be none extra,
        // since the loop indexes both lists.
        ASSERT_LE(cut.parameters.size(), full.parameters.size());
        for (std::size_t i = 0; i < cut.parameters.size(); ++i) {
            EXPECT_EQ(cut.parameters[i].name, full.parameters[i].name);
            EXPECT_EQ(full.parameters[i].value.compare(0, cut.parameters[i].value.size(),
                                                       cut.parameters[i].value),
                      0);
        }
    }
}

TEST(SyslogMessage, UtcOffsetIsTheLocalTimeLessTheMoment) {
    // Time 0 is 1970-01-01 00:00 UTC, so 03:00 local on that day is 180 minutes ahead.
    std::tm local{};
    local.tm_year = 70;
    local.tm_mday = 1;
    local.tm_hour = 3;
    EXPECT_EQ(std32::utcOffsetMinutes(0, local), 180);
    // 19:00 on 1969-12-31 is five hours before the same moment. The date has to count too: the
    // hours alone would give +19 instead of -5.
    local.tm_year = 69;
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 19;
    EXPECT_EQ(std32::utcOffsetMinutes(0, local), -300);
    // 2024-02-29 12:00 local at 2024-02-29 06:30 UTC.
    local = {};
    local.tm_year = 124;
    local.tm_mon = 1;
    local.tm_mday = 29;
    local.tm_hour = 12;
    EXPECT_EQ(std32::utcOffsetMinutes(1709188200, local), 330);
}

TEST(SyslogMessage, ParameterFieldsAreWhatTheTabsSeparate) {
    using Fields = std::vector<std::string_view>;
    // Each tab opens a field, so an empty text has none, a lone tab has one empty field, and two
    // tabs in a row keep the empty field between them.
    EXPECT_EQ(std32::parameterFields(""), Fields{});
    EXPECT_EQ(std32::parameterFields("\tping"), Fields{"ping"});
    EXPECT_EQ(std32::parameterFields("\ta\t\tc"), (Fields{"a", "", "c"}));
    EXPECT_EQ(std32::parameterFields("\t"), Fields{""});
}

TEST(SyslogSettings, CollectorTransportAndFacilityAreRead) {
    // With no collector named, the other two keys are ignored: "tcp" and "3" still give the
    // defaults, udp and 16. The port defaults to 514 and the transport is read in either case.
    // Brackets let an IPv6 address keep its colons and are not part of the host.
    struct Case {
        const char *syslog, *transport, *facility;
        SyslogTarget::State state;
        const char* host;
        int port;
        SyslogTransport expectedTransport;
        int expectedFacility;
    } cases[] = {
        {"", "tcp", "3", SyslogTarget::State::off, "", 514, SyslogTransport::udp, 16},
        {"logs", "", "", SyslogTarget::State::on, "logs", 514, SyslogTransport::udp, 16},
        {"127.0.0.1:1514", "TCP", "0", SyslogTarget::State::on, "127.0.0.1", 1514,
         SyslogTransport::tcp, 0},
        {"logs.example:65535", "udp", "23", SyslogTarget::State::on, "logs.example", 65535,
         SyslogTransport::udp, 23},
        {"[::1]:6514", "", "", SyslogTarget::State::on, "::1", 6514, SyslogTransport::udp, 16},
        {"[fe80::1]", "", "", SyslogTarget::State::on, "fe80::1", 514, SyslogTransport::udp, 16},
    };
    for (const Case& c : cases) {
        SyslogTarget target = std32::parseSyslogTarget(c.syslog, c.transport, c.facility);
        EXPECT_EQ(target.state, c.state) << c.syslog;
        EXPECT_EQ(target.host, c.host) << c.syslog;
        EXPECT_EQ(target.port, c.port) << c.syslog;
        EXPECT_EQ(target.transport, c.expectedTransport) << c.syslog;
        EXPECT_EQ(target.facility, c.expectedFacility) << c.syslog;
    }
}

TEST(SyslogSettings, AnythingElseIsABadSettingNamingItsKey) {
    // The bad setting is expected back as key=value with the value untouched, even a trailing
    // space or line end. Ports run from 1 to 65535 and facilities from 0 to 23, so the rows take
    // the values just outside. A colon with no port after it is refused, not given the default.
    struct Case {
        const char *syslog, *transport, *facility, *bad;
    } cases[] = {
        {"logs:0", "", "", "Syslog=logs:0"},
        {"logs:65536", "", "", "Syslog=logs:65536"},
        {"logs:", "", "", "Syslog=logs:"},
        {"logs:51x", "", "", "Syslog=logs:51x"},
        {"logs:-1", "", "", "Syslog=logs:-1"},
        {":514", "", "", "Syslog=:514"},
        {"two words", "", "", "Syslog=two words"},
        {"a:1:2", "", "", "Syslog=a:1:2"},
        {"[::1", "", "", "Syslog=[::1"},
        {"[::1]x", "", "", "Syslog=[::1]x"},
        {"logs\r\n", "", "", "Syslog=logs\r\n"},
        {"logs", "tls", "", "SyslogTransport=tls"},
        {"logs", "udp ", "", "SyslogTransport=udp "},
        {"logs", "", "24", "SyslogFacility=24"},
        {"logs", "", "-1", "SyslogFacility=-1"},
        {"logs", "", "local0", "SyslogFacility=local0"},
    };
    for (const Case& c : cases) {
        SyslogTarget target = std32::parseSyslogTarget(c.syslog, c.transport, c.facility);
        EXPECT_EQ(target.state, SyslogTarget::State::bad) << c.bad;
        EXPECT_EQ(target.badSetting, c.bad);
    }
}

} // namespace
