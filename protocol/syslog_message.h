// The journal's records as RFC 5424 syslog messages, and the settings that name the collector
// they are sent to. Only the bytes are made here; the os layer resolves, connects and sends.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace std32 {

// The structured-data element of every message. 32473 is the example enterprise number that
// RFC 5612 sets aside for documentation: the library has no registered number of its own.
constexpr std::string_view kSyslogSdId = "std32@32473";
// A UDP datagram carries at most this many bytes of a message.
constexpr std::size_t kSyslogDatagramLimit = 2048;

enum class SyslogTransport { udp, tcp };

// The collector as the settings Syslog, SyslogTransport and SyslogFacility of protocol.ini
// name it.
struct SyslogTarget {
    enum class State { off, bad, on };
    State state = State::off;
    std::string host;
    std::uint16_t port = 514;
    SyslogTransport transport = SyslogTransport::udp;
    int facility = 16;
    // For a bad setting: the key and value that are wrong, as "Key=value".
    std::string badSetting;

    bool operator==(const SyslogTarget& other) const {
        return state == other.state && host == other.host && port == other.port &&
               transport == other.transport && facility == other.facility &&
               badSetting == other.badSetting;
    }
};

// Reads the three settings: "host", "host:port" or "[address]:port" (port 514 when not
// given), "udp" or "tcp" (udp when empty), a facility of 0 to 23 (16, local0, when empty).
// An empty Syslog is off; any other value that is not of these forms is bad.
SyslogTarget parseSyslogTarget(std::string_view syslog, std::string_view transport,
                               std::string_view facility);

// What one message tells of its record. Texts are in the journal's code (Windows Cyrillic)
// unless said otherwise; the message carries them in UTF-8.
struct SyslogRecord {
    int facility = 16;
    // A broken-down local time and its distance from UTC in minutes.
    std::tm localTime{};
    int utcOffsetMinutes = 0;
    std::string_view hostName;
    std::string_view appName;
    std::uint32_t processId = 0;
    std::int32_t event = 0;
    std::int32_t sequence = 0;
    std::vector<std::string_view> fields;
    // The record's message as the journal reader shows it.
    std::string_view message;
};

// The RFC 5424 message: "<PRI>1 TIMESTAMP HOSTNAME APP-NAME PROCID MSGID [SD] BOM MSG". The
// severity is informational (6). HOSTNAME and APP-NAME keep their printable ASCII, other
// bytes become "_", and are cut at the grammar's lengths. The structured data holds the
// parameter seq and one parameter per field, p1, p2, ..., each escaped as the RFC asks.
// Within a limit (a datagram's), MSG is cut first, then the fields' values from the last one
// back: the message stays whole by the grammar, and no cut splits a UTF-8 character or an
// escape.
std::string syslogMessage(const SyslogRecord& record, std::size_t limit = std::string::npos);

// The message framed for TCP by RFC 6587's octet counting: its length, a space, the message.
std::string octetCountedFrame(std::string_view message);

// The distance of the local time from UTC at that moment, in minutes.
int utcOffsetMinutes(std::time_t moment, const std::tm& local);

// The fields of a record's parameter part, which leads each field with a TAB.
std::vector<std::string_view> parameterFields(std::string_view parameters);

} // namespace std32
