#include "protocol/syslog_message.h"

#include "protocol/windows_cyrillic.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace std32 {

namespace {

// RFC 5424's lengths of the header fields.
constexpr std::size_t kHostNameLength = 255;
constexpr std::size_t kAppNameLength = 48;
constexpr int kInformational = 6;
constexpr int kLastFacility = 23;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A decimal number of digits only, at most `largest`; -1 for anything else.
long decimal(std::string_view text, long largest) {
    if (text.empty() || text.size() > 5)
        return -1;
    long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number <= largest ? number : -1;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

// A host name or address as the resolver takes it: no blanks, control codes, brackets or
// colons (an IPv6 address comes in brackets, and brackets only hold one).
bool plausibleHost(std::string_view host, bool bracketed) {
    if (host.empty() || host.size() > kHostNameLength)
        return false;
    return std::all_of(host.begin(), host.end(), [bracketed](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte > ' ' && byte < 0x7f && c != '[' && c != ']' && c != '/' && c != '\\' &&
               (bracketed || c != ':');
    });
}

// Splits "host", "host:port", "[address]" or "[address]:port"; false for any other form.
bool splitHostAndPort(std::string_view text, std::string& host, std::uint16_t& port) {
    std::string_view portText;
    bool bracketed = !text.empty() && text.front() == '[';
    std::size_t hostEnd = bracketed ? text.find(']') : text.find(':');
    if (bracketed && hostEnd == std::string_view::npos)
        return false;
    std::string_view hostText = bracketed ? text.substr(1, hostEnd - 1) : text.substr(0, hostEnd);
    std::size_t afterHost = bracketed ? hostEnd + 1 : hostEnd;
    if (afterHost < text.size()) {
        if (text[afterHost] != ':')
            return false;
        portText = text.substr(afterHost + 1);
        long number = decimal(portText, 65535);
        if (number < 1)
            return false;
        port = static_cast<std::uint16_t>(number);
    }
    if (!plausibleHost(hostText, bracketed))
        return false;
    host = std::string(hostText);
    return true;
}

// Printable ASCII as it is, anything else "_": HOSTNAME and APP-NAME allow no more.
std::string headerField(std::string_view text, std::size_t longest) {
    if (text.empty())
        return "-";
    std::string field(text.substr(0, longest));
    for (char& c : field) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f)
            c = '_';
    }
    return field;
}

// The length of the UTF-8 character that begins with the byte.
std::size_t characterLength(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// A text kept within a byte limit: a piece goes in whole or not at all.
class LimitedText {
  public:
    explicit LimitedText(std::size_t limit) : limit_(limit) {}

    // False, nothing added, when the piece and `reserve` bytes after it would pass the limit.
    bool append(std::string_view piece, std::size_t reserve = 0) {
        if (piece.size() + reserve > limit_ - std::min(limit_, text_.size()))
            return false;
        text_ += piece;
        return true;
    }
    // The UTF-8 text character by character while each fits; with `escaped`, '"', '\' and ']'
    // are led by a backslash, as a parameter value needs. False when a character was left out.
    bool appendCharacters(std::string_view text, bool escaped, std::size_t reserve) {
        char unit[5];
        for (std::size_t at = 0; at < text.size();) {
            std::size_t length =
                std::min(characterLength(static_cast<unsigned char>(text[at])), text.size() - at);
            std::size_t size = 0;
            if (escaped && (text[at] == '"' || text[at] == '\\' || text[at] == ']'))
                unit[size++] = '\\';
            text.copy(unit + size, length, at);
            if (!append({unit, size + length}, reserve))
                return false;
            at += length;
        }
        return true;
    }
    std::string take() { return std::move(text_); }

  private:
    std::size_t limit_;
    std::string text_;
};

std::string timestamp(const std::tm& time, int offsetMinutes) {
    char text[64];
    int distance = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d",
                  time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min,
                  // A leap second of the C library is the 59th second in RFC 3339's.
                  std::min(time.tm_sec, 59), offsetMinutes < 0 ? '-' : '+', distance / 60 % 100,
                  distance % 60);
    return text;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long daysFromCivil(long year, unsigned month, unsigned day) {
    year -= month <= 2;
    long era = (year >= 0 ? year : year - 399) / 400;
    unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long>(dayOfEra) - 719468;
}

} // namespace

SyslogTarget parseSyslogTarget(std::string_view syslog, std::string_view transport,
                               std::string_view facility) {
    SyslogTarget target;
    if (syslog.empty())
        return target;
    target.state = SyslogTarget::State::bad;
    if (!splitHostAndPort(syslog, target.host, target.port)) {
        target.badSetting = "Syslog=" + std::string(syslog);
        return target;
    }
    if (equalsIgnoringCase(transport, "tcp")) {
        target.transport = SyslogTransport::tcp;
    } else if (!transport.empty() && !equalsIgnoringCase(transport, "udp")) {
        target.badSetting = "SyslogTransport=" + std::string(transport);
        return target;
    }
    if (!facility.empty()) {
        target.facility = static_cast<int>(decimal(facility, kLastFacility));
        if (target.facility < 0) {
            target.badSetting = "SyslogFacility=" + std::string(facility);
            return target;
        }
    }
    target.state = SyslogTarget::State::on;
    return target;
}

std::string syslogMessage(const SyslogRecord& record, std::size_t limit) {
    std::string header = "<" + std::to_string(record.facility * 8 + kInformational) + ">1 ";
    header += timestamp(record.localTime, record.utcOffsetMinutes);
    header += ' ' + headerField(record.hostName, kHostNameLength);
    header += ' ' + headerField(record.appName, kAppNameLength);
    header += ' ' + std::to_string(record.processId) + ' ' + std::to_string(record.event);
    header += " [" + std::string(kSyslogSdId) + " seq=\"" + std::to_string(record.sequence) + '"';
    // What closes a cut value and the structured data, and leads MSG.
    std::string close = "\"] " + std::string(kByteOrderMark);
    LimitedText message(limit);
    message.append(header);
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (!message.append(" p" + std::to_string(i + 1) + "=\"", close.size())) {
            message.append(close.substr(1));
            return message.take();
        }
        if (!message.appendCharacters(utf8FromWindowsCyrillic(record.fields[i]), true,
                                      close.size())) {
            message.append(close);
            return message.take();
        }
        message.append("\"");
    }
    message.append(close.substr(1));
    message.appendCharacters(utf8FromWindowsCyrillic(record.message), false, 0);
    return message.take();
}

std::string octetCountedFrame(std::string_view message) {
    std::string frame = std::to_string(message.size());
    frame += ' ';
    frame += message;
    return frame;
}

int utcOffsetMinutes(std::time_t moment, const std::tm& local) {
    long long localSeconds =
        daysFromCivil(local.tm_year + 1900L, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) *
            86400LL +
        local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
    return static_cast<int>((localSeconds - static_cast<long long>(moment)) / 60);
}

std::vector<std::string_view> parameterFields(std::string_view parameters) {
    std::vector<std::string_view> fields;
    if (parameters.empty())
        return fields;
    if (parameters.front() == '\t')
        parameters.remove_prefix(1);
    for (std::size_t tab; (tab = parameters.find('\t')) != std::string_view::npos;) {
        fields.push_back(parameters.substr(0, tab));
        parameters.remove_prefix(tab + 1);
    }
    fields.push_back(parameters);
    return fields;
}

} // namespace std32
