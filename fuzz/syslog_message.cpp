// The syslog messages of records: any settings text is read without a fault, and any record
// (header texts, fields and message in any bytes) becomes a message that RFC 5424's grammar
// reads whole, in a datagram of at most 2048 bytes as well as unlimited, the datagram's MSG
// being the start of the whole one's.
#include "protocol/syslog_message.h"
#include "fuzz_check.h"
#include "protocol/rfc5424_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The input's parts, separated by NUL bytes: three settings, host name, program name, the
// message, then the fields.
std::vector<std::string_view> partsOf(std::string_view input) {
    std::vector<std::string_view> parts;
    for (std::size_t nul; (nul = input.find('\0')) != std::string_view::npos;) {
        parts.push_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    parts.push_back(input);
    parts.resize(std::max<std::size_t>(parts.size(), 6));
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string_view> parts = partsOf({reinterpret_cast<const char*>(data), size});
    std32::SyslogTarget target = std32::parseSyslogTarget(parts[0], parts[1], parts[2]);
    fuzz::require(target.state != std32::SyslogTarget::State::on ||
                      (!target.host.empty() && target.port > 0 && target.facility >= 0 &&
                       target.facility <= 23),
                  "a collector that is on has a host, a port and a facility");

    std32::SyslogRecord record;
    record.facility = target.state == std32::SyslogTarget::State::on ? target.facility : 16;
    record.localTime.tm_year = 103;
    record.localTime.tm_mday = 1;
    record.utcOffsetMinutes = static_cast<int>(size % 1500) - 750;
    record.hostName = parts[3];
    record.appName = parts[4];
    record.message = parts[5];
    record.fields.assign(parts.begin() + 6, parts.end());

    std::string whole = std32::syslogMessage(record);
    std::string datagram = std32::syslogMessage(record, std32::kSyslogDatagramLimit);
    fuzz::require(datagram.size() <= std32::kSyslogDatagramLimit, "a datagram fits 2048 bytes");
    test::Rfc5424Reader::Message full, cut;
    fuzz::require(test::Rfc5424Reader(whole).read(full).empty(), "the message reads back");
    fuzz::require(test::Rfc5424Reader(datagram).read(cut).empty(), "the datagram reads back");
    fuzz::require(full.msg.compare(0, cut.msg.size(), cut.msg) == 0,
                  "the datagram's MSG begins the whole one's");
    return 0;
}
