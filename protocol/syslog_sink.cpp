#include "protocol/syslog_sink.h"

#include "core/guard.h"
#include "core/path.h"
#include "protocol/journal.h"
#include "protocol/journal_append.h"
#include "protocol/journal_settings.h"
#include "std32.h"

#include <ctime>

namespace std32 {

namespace {

// A record waits for the collector no longer than for the local journal's lock.
constexpr std::chrono::milliseconds kSendBound{kLocalJournalPatience.lockWaitMs};
// After a failed or lost connection, a new one is tried at most this often.
constexpr std::chrono::seconds kReconnectPause{1};

std::string programName() {
    char path[kPathCapacity] = {};
    if (os::mainModulePath(path, sizeof path) == 0)
        return {};
    return std::string(splitPath(path).name);
}

unsigned millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<unsigned>(left.count()) : 0;
}

} // namespace

SyslogSink::SyslogSink() : hostName_(computerName()), appName_(programName()) {}

SyslogSink::~SyslogSink() {
    disconnect();
}

void SyslogSink::defineMessage(int32_t event, std::string_view text,
                               const std::string& parameterTemplate) {
    // Without memory for the text the type's records still go, their fields as MSG: the
    // journal files must not lose a record for the sake of the collector.
    guarded([&] { messages_.define(event, text, parameterTemplate); });
}

void SyslogSink::send(int32_t sequence, int32_t event, std::string_view parameters,
                      bool settingsMayHaveChanged) {
    readSettings(settingsMayHaveChanged);
    if (target_.state != SyslogTarget::State::on || !resolved_)
        return;
    Clock::time_point deadline = Clock::now() + kSendBound;
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    SyslogRecord record;
    if (local) {
        record.localTime = *local;
        record.utcOffsetMinutes = utcOffsetMinutes(now, *local);
    }
    record.facility = target_.facility;
    record.hostName = hostName_;
    record.appName = appName_;
    record.processId = os::processId();
    record.event = event;
    record.sequence = sequence;
    record.fields = parameterFields(parameters);
    std::string message;
    messages_.render(event, record.fields, message);
    record.message = message;
    bool datagram = target_.transport == SyslogTransport::udp;
    deliver(datagram ? syslogMessage(record, kSyslogDatagramLimit) : syslogMessage(record),
            deadline);
}

// The settings are read again when protocol.ini may have changed; a changed collector gets a
// new connection, and a bad setting one error-ring entry and no sending until it changes.
void SyslogSink::readSettings(bool mayHaveChanged) {
    if (!mayHaveChanged)
        return;
    SyslogTarget target =
        parseSyslogTarget(journalPathSetting("Syslog"), journalPathSetting("SyslogTransport"),
                          journalPathSetting("SyslogFacility"));
    if (target == target_)
        return;
    disconnect();
    target_ = std::move(target);
    triedToConnect_ = false;
    resolved_ = false;
    if (target_.state == SyslogTarget::State::bad) {
        stdSetError(1, "Syslog setting is not valid", target_.badSetting.c_str(), 0, 0);
    } else if (target_.state == SyslogTarget::State::on) {
        bool stream = target_.transport == SyslogTransport::tcp;
        resolved_ = os::resolveAddress(target_.host.c_str(), target_.port, stream, address_);
        if (!resolved_)
            stdSetError(static_cast<int32_t>(os::lastError()), "Syslog host does not resolve",
                        target_.host.c_str(), target_.port, 0);
    }
}

// A datagram goes out as it is; a stream carries each message octet-counted. A stream the
// collector has closed is given up before the record, and a record that fails on an older
// connection is tried once more on a new one, so that a collector that came back gets the
// records written after it did.
void SyslogSink::deliver(const std::string& message, Clock::time_point deadline) {
    if (target_.transport == SyslogTransport::udp) {
        if (connected(deadline) && !os::sendAll(socket_, message, millisecondsUntil(deadline)))
            reportFailure("Syslog collector did not take a record");
        return;
    }
    if (socket_ && os::peerHasClosed(socket_))
        disconnect();
    bool wasConnected = socket_ != nullptr;
    if (!connected(deadline))
        return;
    std::string frame = octetCountedFrame(message);
    if (os::sendAll(socket_, frame, millisecondsUntil(deadline)))
        return;
    reportFailure("Syslog collector did not take a record");
    // Part of the frame may have gone: the stream cannot carry another message after it.
    disconnect();
    if (wasConnected && connected(deadline) &&
        !os::sendAll(socket_, frame, millisecondsUntil(deadline)))
        disconnect();
}

bool SyslogSink::connected(Clock::time_point deadline) {
    if (socket_)
        return true;
    Clock::time_point now = Clock::now();
    if (triedToConnect_ && now - lastConnect_ < kReconnectPause)
        return false;
    triedToConnect_ = true;
    lastConnect_ = now;
    bool stream = target_.transport == SyslogTransport::tcp;
    socket_ = os::connectSocket(address_, stream, millisecondsUntil(deadline));
    if (!socket_)
        reportFailure("Syslog collector not reached");
    return socket_ != nullptr;
}

void SyslogSink::disconnect() {
    if (socket_)
        os::closeSocket(socket_);
    socket_ = nullptr;
}

void SyslogSink::reportFailure(const char* what) {
    if (failureReported_)
        return;
    failureReported_ = true;
    stdSetError(static_cast<int32_t>(os::lastError()), what, target_.host.c_str(), target_.port, 0);
}

} // namespace std32
