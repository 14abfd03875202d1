/*
 * Runs a real rsyslogd next to the Windows test program under Wine and reads back what it
 * received. The constructor picks free ports, writes the configuration and starts the daemon,
 * which appends each message to received.log as one line of JSON-escaped fields separated by TABs.
 * The reading functions parse that file afresh on each call, so the log is the only channel back
 * from the daemon. Starting counts as done once a TCP connection is accepted and a UDP probe has
 * shown up in the log; probes are kept out of the messages tests see. A separate listener accepts
 * TCP connections only to count and close them.
 */
#include "syslog_collector.h"

// Winsock's headers come before <windows.h>, which the test support includes.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace test {

namespace {

// Bounds the wait for the daemon to take messages, and in stop() the wait for its pid file.
constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kStopTimeoutMs = 15000;
constexpr DWORD kPollMs = 100;
// Sent as the MSGID of a probe; readReceived() tells probes from test messages by it alone.
constexpr const char* kProbeId = "collector-probe";

bool winsockStarted() {
    // The static is initialized by the first call only, so WSAStartup runs once and later calls
    // return the stored result.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

// Port and address are put in network byte order here. Port 0 makes bind choose a free port.
sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Connects and closes without sending anything, so the check itself adds no message.
bool tcpAccepts(std::uint16_t port) {
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = loopback(port);
    bool accepted = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    closesocket(probe);
    return accepted;
}

void sendUdpProbe(std::uint16_t port) {
    SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address = loopback(port);
    // The hyphens are nil values for time stamp, host, application and process id; the last one
    // stands for no structured data. Priority 134 is facility 16 times 8 plus severity 6.
    std::string message = std::string("<134>1 - - - - ") + kProbeId + " - probe";
    sendto(probe, message.data(), static_cast<int>(message.size()), 0,
           reinterpret_cast<sockaddr*>(&address), sizeof address);
    closesocket(probe);
}

// The value of rsyslog's "json" property option read back.
std::string unescapeJson(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'u': {
            unsigned code = std::stoul(text.substr(i + 1, 4), nullptr, 16);
            i += 4;
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | code >> 6);
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | code >> 12);
                out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            break;
        }
        // Covers the escapes that stand for themselves, such as \" and \\.
        default:
            out += c;
        }
    }
    return out;
}

// "[id name="value" ...]" into the message's SD-ID and parameters.
void readStructuredData(const std::string& data, ReceivedMessage& message) {
    // A nil "-" ends here, leaving the SD-ID and parameters empty.
    if (data.size() < 2 || data.front() != '[')
        return;
    // In [id a="1" b="2"] this finds the blank after id. After each value, at steps past the
    // closing quote onto the next blank, or onto the ] that ends the loop.
    std::size_t at = data.find_first_of(" ]", 1);
    message.sdId = data.substr(1, at - 1);
    while (at < data.size() && data[at] == ' ') {
        std::size_t equals = data.find("=\"", at);
        if (equals == std::string::npos)
            return;
        std::string name = data.substr(at + 1, equals - at - 1);
        std::string value;
        for (at = equals + 2; at < data.size() && data[at] != '"'; ++at) {
            // This is the escaping of the syslog message itself; the JSON layer around it has
            // already been removed by the caller. The backslash is dropped and the character after
            // it taken literally, so an escaped quote does not end the value.
            if (data[at] == '\\' && at + 1 < data.size())
                ++at;
            value += data[at];
        }
        message.parameters[name] = value;
        ++at;
    }
}

// Empty parts between TABs are kept, but a trailing one is lost: "a\t\tb" gives three parts, "a\t"
// just one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream stream(line);
    for (std::string part; std::getline(stream, part, '\t');)
        parts.push_back(part);
    return parts;
}

// Returns either the probes or everything else, in the order of the log. A log that does not exist
// yet counts as empty.
std::vector<ReceivedMessage> readReceived(const std::string& path, bool probes) {
    std::vector<ReceivedMessage> messages;
    // A line the collector is still writing is left for a later look.
    std::string content = fileExists(path) ? readFile(path) : std::string();
    // With no line break at all rfind gives npos, and npos + 1 wraps to 0, so the content is
    // empty.
    std::stringstream lines(content.substr(0, content.rfind('\n') + 1));
    for (std::string line; std::getline(lines, line);) {
        // Splitting has to come before unescaping: a TAB inside a field is still written as \t
        // here and would otherwise split it.
        std::vector<std::string> parts = splitTabs(line);
        // Restores trailing empty fields that splitTabs() drops, such as an empty MSG, so that the
        // indexes up to 5 are valid.
        parts.resize(6);
        ReceivedMessage message;
        message.msgId = unescapeJson(parts[0]);
        if ((message.msgId == kProbeId) != probes)
            continue;
        message.appName = unescapeJson(parts[1]);
        message.hostName = unescapeJson(parts[2]);
        message.procId = unescapeJson(parts[3]);
        readStructuredData(unescapeJson(parts[4]), message);
        message.msg = unescapeJson(parts[5]);
        messages.push_back(message);
    }
    return messages;
}

// The condition is tested before the first sleep and again after the last, so a timeout of 0 still
// gives one look. Only the sleeps are counted: with 250 ms there are three of them and four looks,
// plus whatever time done() takes.
bool waitUntil(unsigned long timeoutMs, const std::function<bool()>& done) {
    for (unsigned long waited = 0; !done(); waited += kPollMs) {
        if (waited >= timeoutMs)
            return false;
        Sleep(kPollMs);
    }
    return true;
}

} // namespace

// Binds to port 0, asks which port the system chose, and closes the socket so that the daemon can
// bind it. TCP and UDP ports are separate, hence the choice of socket type. Returns 0 on failure.
std::uint16_t freePort(bool stream) {
    if (!winsockStarted())
        return 0;
    SOCKET probe = socket(AF_INET, stream ? SOCK_STREAM : SOCK_DGRAM, 0);
    sockaddr_in address = loopback(0);
    int length = sizeof address;
    std::uint16_t port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    closesocket(probe);
    return port;
}

// The port is read back and stored before the thread starts, so it is known as soon as the object
// exists. The thread captures this, so the object must stay where it is until the destructor has
// joined it.
ClosingListener::ClosingListener() {
    winsockStarted();
    SOCKET listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = loopback(0);
    int length = sizeof address;
    EXPECT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listening, SOMAXCONN), 0);
    getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    socket_ = listening;
    thread_ = std::thread([this, listening] {
        while (!stopping_) {
            // select() overwrites the set with its result, so it is filled again for each round.
            // The pause of 100 ms lets the loop look at stopping_ even when nobody connects.
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(listening, &readable);
            timeval pause{0, static_cast<long>(kPollMs * 1000)};
            if (select(0, &readable, nullptr, nullptr, &pause) <= 0)
                continue;
            SOCKET accepted = accept(listening, nullptr, nullptr);
            if (accepted == INVALID_SOCKET)
                continue;
            // Counted before the close, so a client that sees its connection closed is already in
            // the count.
            ++connections_;
            closesocket(accepted);
        }
    });
}

// The order matters: the flag ends the loop, the join waits for it, and only then is the socket
// closed, so the thread never uses a closed handle.
ClosingListener::~ClosingListener() {
    stopping_ = true;
    thread_.join();
    closesocket(static_cast<SOCKET>(socket_));
}

namespace {

// A process id is unique within one Wine prefix only: the name also holds a digest of the
// test program's folder, so that the suites of two builds running at once never share a folder.
std::string collectorFolderName() {
    std::ostringstream name;
    name << uniqueName("std32-syslog") << '-' << std::hex
         << std::hash<std::string>{}(binaryFolder());
    return name.str();
}

} // namespace

// The folder lies in /tmp, which Wine shows as Z:\tmp: both sides name the same files.
SyslogCollector::SyslogCollector()
    : unixFolder_("/tmp/" + collectorFolderName()), folder_("Z:" + unixFolder_),
      udpPort_(freePort(false)), tcpPort_(freePort(true)) {
    // Turns Z:/tmp/name into Z:\tmp\name. As folder_ is initialized from unixFolder_, the class
    // has to declare unixFolder_ first.
    for (char& c : folder_)
        if (c == '/')
            c = '\\';
    // Creates the collector's folder along with work, which must exist before the configuration is
    // written into it.
    std::filesystem::create_directories(folder_ + "\\work");
    std::ostringstream config;
    // The daemon is a Linux program and gets the Unix form of the paths. The order of the six
    // template fields must match the indexes readReceived() uses. Control characters are left
    // alone on receipt so that tests can see the bytes as sent; the json option then keeps line
    // breaks and TABs from breaking up the log's lines.
    config << "global(workDirectory=\"" << unixFolder_ << "/work\"\n"
           << "       parser.escapeControlCharactersOnReceive=\"off\")\n"
           << "module(load=\"imudp\")\nmodule(load=\"imtcp\")\n"
           << "template(name=\"properties\" type=\"string\" string=\"%msgid:::json%\\t"
              "%app-name:::json%\\t%hostname:::json%\\t%procid:::json%\\t"
              "%structured-data:::json%\\t%msg:::json%\\n\")\n"
           << "ruleset(name=\"received\") {\n  action(type=\"omfile\" file=\"" << unixFolder_
           << "/received.log\" template=\"properties\")\n}\n"
           << "input(type=\"imudp\" address=\"127.0.0.1\" port=\"" << udpPort_
           << "\" ruleset=\"received\")\n"
           << "input(type=\"imtcp\" address=\"127.0.0.1\" port=\"" << tcpPort_
           << "\" ruleset=\"received\")\n";
    writeFile(folder_ + "\\rsyslog.conf", config.str());
    EXPECT_TRUE(start()) << "rsyslogd did not start; its output: "
                         << (fileExists(folder_ + "\\rsyslogd.out")
                                 ? readFile(folder_ + "\\rsyslogd.out")
                                 : "none");
}

SyslogCollector::~SyslogCollector() {
    // The daemon writes into this folder, so it is stopped first. The removal takes an error code
    // because an exception must not leave the destructor.
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Wine runs a Linux program that CreateProcess is given as it is, but offers no handle to
// wait on: the scripts report through files.
bool SyslogCollector::runScript(const std::string& name, const std::string& text) const {
    // True means only that the shell was launched; whether the script did its work has to be seen
    // from the files it leaves. The Windows handles are closed at once, as nothing waits on them.
    writeFile(folder_ + "\\" + name, text);
    std::string commandLine = "/bin/sh " + unixFolder_ + "/" + name;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::size_t SyslogCollector::probesReceived() const {
    return readReceived(folder_ + "\\received.log", true).size();
}

bool SyslogCollector::start() {
    if (running_)
        return true;
    // The log survives a stop and restart, so probes from an earlier run are counted first and
    // only a further one proves that this daemon is receiving.
    std::size_t probes = probesReceived();
    std::string pidFile = unixFolder_ + "/rsyslogd.pid";
    // With -n the daemon stays in the foreground of timeout, which ends it after 600 seconds if
    // stop() is never reached, while the & lets the shell itself return. running_ stays true even
    // if the wait below fails, so that the destructor still stops the daemon.
    running_ = runScript("start.sh", "cd " + unixFolder_ +
                                         "\nPATH=$PATH:/usr/sbin:/sbin\n"
                                         "timeout 600 rsyslogd -n -f rsyslog.conf -i " +
                                         pidFile + " >>rsyslogd.out 2>&1 &\n");
    if (!running_)
        return false;
    return waitUntil(kStartTimeoutMs, [&] {
        if (!tcpAccepts(tcpPort_))
            return false;
        // UDP reports no delivery, so each round sends another probe until one appears in the log.
        sendUdpProbe(udpPort_);
        return probesReceived() > probes;
    });
}

bool SyslogCollector::stop() {
    if (!running_)
        return true;
    std::string pidFile = folder_ + "\\rsyslogd.pid";
    // The script takes the process id from this file, which may not be written yet if the daemon
    // was only just launched.
    waitUntil(kStartTimeoutMs, [&] { return fileExists(pidFile); });
    runScript("stop.sh", "kill -TERM $(cat " + unixFolder_ + "/rsyslogd.pid)\n");
    // The pid file's disappearance is the sign that the daemon has ended. If it is still there
    // after the timeout, running_ stays true and a later stop() tries again.
    running_ = !waitUntil(kStopTimeoutMs, [&] { return !fileExists(pidFile); });
    return !running_;
}

std::vector<ReceivedMessage> SyslogCollector::received() const {
    return readReceived(folder_ + "\\received.log", false);
}

// Returns the messages of the last look, which may be more than count, or fewer if time ran out;
// the caller has to check the size.
std::vector<ReceivedMessage> SyslogCollector::waitFor(std::size_t count,
                                                      unsigned long timeoutMs) const {
    std::vector<ReceivedMessage> messages;
    waitUntil(timeoutMs, [&] {
        messages = received();
        return messages.size() >= count;
    });
    return messages;
}

} // namespace test
