// The journal's records sent to a log collector as RFC 5424 syslog messages, beside the
// journal files, when section Options of protocol.ini names one.
#pragma once

#include "os/os.h"
#include "protocol/event_messages.h"
#include "protocol/syslog_message.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace std32 {

class SyslogSink {
  public:
    SyslogSink();
    ~SyslogSink();
    SyslogSink(const SyslogSink&) = delete;
    SyslogSink& operator=(const SyslogSink&) = delete;

    // The message text of a type, for the MSG of its records.
    void defineMessage(int32_t event, std::string_view text, const std::string& parameterTemplate);

    // Sends the record, which the journal files got, to the collector. A record the collector
    // cannot take now is dropped: the first failure of the run goes into the error ring, and
    // connecting and sending never take longer than the journal's lock bound.
    // settingsMayHaveChanged: protocol.ini may have changed since the last record, and its
    // settings are read again.
    void send(int32_t sequence, int32_t event, std::string_view parameters,
              bool settingsMayHaveChanged);

  private:
    using Clock = std::chrono::steady_clock;

    void readSettings(bool mayHaveChanged);
    bool connected(Clock::time_point deadline);
    void deliver(const std::string& message, Clock::time_point deadline);
    void disconnect();
    void reportFailure(const char* what);

    SyslogTarget target_;
    os::SocketAddress address_;
    bool resolved_ = false;
    os::Socket* socket_ = nullptr;
    // When the last connection was tried: a new try waits at least a second after it.
    Clock::time_point lastConnect_;
    bool triedToConnect_ = false;
    bool failureReported_ = false;
    EventMessages messages_;
    std::string hostName_;
    std::string appName_;
};

} // namespace std32
