// A real log collector for the tests: Debian's rsyslogd, run as a Linux process beside Wine
// on 127.0.0.1, on free UDP and TCP ports, with a configuration of its own in a folder of
// /tmp. It writes each message it receives as one line of RFC 5424 properties, which the
// tests read back. Every wait has a time-out; rsyslogd also ends by itself after 10 minutes,
// so that a test that dies leaves nothing running.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct ReceivedMessage {
    std::string msgId, appName, hostName, procId, sdId, msg;
    // The parameters of the structured data, unescaped.
    std::map<std::string, std::string> parameters;
};

class SyslogCollector {
  public:
    // Starts the collector and waits until it takes messages on both ports; the test fails
    // when it does not.
    SyslogCollector();
    ~SyslogCollector();
    SyslogCollector(const SyslogCollector&) = delete;
    SyslogCollector& operator=(const SyslogCollector&) = delete;

    // Whether the collector runs and takes messages on both ports.
    bool start();
    // Whether it has ended.
    bool stop();

    std::uint16_t udpPort() const { return udpPort_; }
    std::uint16_t tcpPort() const { return tcpPort_; }

    // What arrived so far, in order, without the collector's own readiness probes.
    std::vector<ReceivedMessage> received() const;
    // What arrived once at least count messages have, or when timeoutMs have passed.
    std::vector<ReceivedMessage> waitFor(std::size_t count, unsigned long timeoutMs = 60000) const;

  private:
    bool runScript(const std::string& name, const std::string& text) const;
    std::size_t probesReceived() const;

    std::string unixFolder_;
    std::string folder_;
    std::uint16_t udpPort_ = 0;
    std::uint16_t tcpPort_ = 0;
    bool running_ = false;
};

// A TCP peer on a free port of 127.0.0.1 that takes each connection and closes it at once,
// counting them, on a thread of its own until it is destroyed.
class ClosingListener {
  public:
    ClosingListener();
    ~ClosingListener();
    ClosingListener(const ClosingListener&) = delete;
    ClosingListener& operator=(const ClosingListener&) = delete;

    std::uint16_t port() const { return port_; }
    int connections() const { return connections_; }

  private:
    std::uintptr_t socket_;
    std::uint16_t port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A port of 127.0.0.1 that nothing listens on at the moment.
std::uint16_t freePort(bool stream);

} // namespace test
