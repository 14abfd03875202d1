// The journal's records sent to a real log collector, rsyslogd, by host processes in a fresh
// suite folder whose protocol.ini names it.
#include "support/suite_folder.h"
#include "syslog_collector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using test::ReceivedMessage;

// "Иванов" in code page 1251, as the host passes it on, and in UTF-8, as the collector gets it.
const std::string kIvanov1251 = "\xc8\xe2\xe0\xed\xee\xe2";
const std::string kIvanov = "Иванов";
const std::string kBom = "\xEF\xBB\xBF";

class Syslog : public ::testing::Test {
  protected:
    void setOptions(const std::string& options) {
        test::writeFile(suite_.config() + "\\protocol.ini", "[Options]\r\n" + options);
    }
    std::string collectorAt(std::uint16_t port, const char* transport) {
        return "Syslog=127.0.0.1:" + std::to_string(port) + "\r\nSyslogTransport=" + transport +
               "\r\n";
    }
    test::ProcessResult run(const std::vector<std::string>& verbs) const {
        test::ProcessResult result = suite_.run(verbs);
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        return result;
    }
    std::size_t localRecords() const {
        std::string journal = test::readFile(suite_.program() + "\\tmp\\scan.prt");
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = journal.find("\r\n", at)) != std::string::npos; at += 2)
            ++lines;
        return lines;
    }
    static int errorsAdded(const test::ProcessResult& result) {
        return std::stoi(test::valueOf(result.output, "errorcount", 2)) -
               std::stoi(test::valueOf(result.output, "errorcount", 1));
    }

    test::SuiteFolder suite_;
};

TEST_F(Syslog, EveryRecordArrivesOnceWithItsFieldsOverUdpAndTcp) {
    for (const char* transport : {"udp", "tcp"}) {
        SCOPED_TRACE(transport);
        test::SyslogCollector collector;
        bool tcp = std::string(transport) == "tcp";
        setOptions(collectorAt(tcp ? collector.tcpPort() : collector.udpPort(), transport) +
                   "SyslogFacility=3\r\n");
        test::ProcessResult result =
            run({"load", "pid", "sysprt", "2", "ping", "start", kIvanov1251, "scan.exe", "event",
                 "doc", "\xc4\xee\xea\xf3\xec\xe5\xed\xf2 %s \xef\xf0\xe8\xed\xff\xf2", "0", "0",
                 "prt", "doc", kIvanov1251 + " [x]=1", "unload"});
        std::string pid = test::valueOf(result.output, "pid");
        std::string computer = test::computerName();

        std::vector<ReceivedMessage> messages = collector.waitFor(3);
        // A second copy of any record would come with the others: a short wait shows it. The
        // host's command line carries no quotes or backslashes; their escapes are checked natively.
        messages = collector.waitFor(4, 1500);
        ASSERT_EQ(messages.size(), 3u);
        for (const ReceivedMessage& message : messages) {
            EXPECT_EQ(message.appName, "scan");
            EXPECT_EQ(message.hostName, computer);
            EXPECT_EQ(message.procId, pid);
            EXPECT_EQ(message.sdId, "std32@32473");
        }
        EXPECT_EQ(messages[0].msgId, "2");
        EXPECT_EQ(messages[0].parameters,
                  (std::map<std::string, std::string>{{"seq", "0"}, {"p1", "ping"}}));
        EXPECT_EQ(messages[0].msg, kBom + "Сообщение системного таймера:\tping");

        EXPECT_EQ(messages[1].msgId, "3");
        EXPECT_EQ(messages[1].parameters, (std::map<std::string, std::string>{{"seq", "1"},
                                                                              {"p1", "Начало"},
                                                                              {"p2", computer},
                                                                              {"p3", "scan.exe"},
                                                                              {"p4", kIvanov}}));
        EXPECT_EQ(messages[1].msg, kBom + "Начало транзакции:\tмашина-" + computer +
                                       "\tпроцесс-scan.exe\tпользователь-" + kIvanov);

        EXPECT_EQ(messages[2].msgId, "201");
        EXPECT_EQ(messages[2].parameters,
                  (std::map<std::string, std::string>{{"seq", "2"}, {"p1", kIvanov + " [x]=1"}}));
        EXPECT_EQ(messages[2].msg, kBom + "Документ " + kIvanov + " [x]=1 принят");
    }
}

TEST_F(Syslog, EightProgramsOfAThousandRecordsLoseNothingOverTcp) {
    test::SyslogCollector collector;
    setOptions(collectorAt(collector.tcpPort(), "tcp"));
    constexpr int kPrograms = 8;
    constexpr int kRecords = 1000;
    std::vector<std::thread> programs;
    for (int program = 0; program < kPrograms; ++program)
        programs.emplace_back([this, program] {
            run({"load", "sysprtmany", "program" + std::to_string(program),
                 std::to_string(kRecords), "20", "unload"});
        });
    for (std::thread& program : programs)
        program.join();

    std::vector<ReceivedMessage> messages = collector.waitFor(kPrograms * kRecords, 120000);
    std::multiset<std::string> texts;
    for (const ReceivedMessage& message : messages)
        texts.insert(message.parameters.at("p1"));
    EXPECT_EQ(messages.size(), static_cast<std::size_t>(kPrograms * kRecords));
    for (int program = 0; program < kPrograms; ++program)
        for (int record = 0; record < kRecords; ++record) {
            std::string text = "program" + std::to_string(program) + "-" + std::to_string(record) +
                               "-" + std::string(20, 'x');
            ASSERT_EQ(texts.count(text), 1u) << text;
        }
    EXPECT_EQ(localRecords(), static_cast<std::size_t>(kPrograms * kRecords));
}

// The host and the test take turns through files: the host writes a first run of records,
// waits while the test stops the collector, writes a second run (or none), waits while the
// test starts it again, and writes a third. Before each run after a change it waits out the
// second between two connections. With no record while it was down, the program learns of
// the lost connection only at the first record after the restart, which must not be lost.
TEST_F(Syslog, ACollectorStartedAgainGetsTheRecordsWrittenAfterItIsBack) {
    for (int whileDown : {5, 0}) {
        SCOPED_TRACE(whileDown);
        DeleteFileA((suite_.program() + "\\tmp\\scan.prt").c_str());
        test::SyslogCollector collector;
        setOptions(collectorAt(collector.tcpPort(), "tcp"));
        std::string stopped = test::uniqueName(suite_.root() + "\\stopped");
        std::string secondRunDone = test::uniqueName(suite_.root() + "\\second-run-done");
        std::string restarted = test::uniqueName(suite_.root() + "\\restarted");
        test::ProcessResult result;
        std::thread host([&] {
            result = run({"load",
                          "errorcount",
                          "sysprtmany",
                          "first",
                          "5",
                          "0",
                          "waitfile",
                          stopped,
                          "sleep",
                          "1100",
                          "sysprtmany",
                          "second",
                          std::to_string(whileDown),
                          "0",
                          "touch",
                          secondRunDone,
                          "waitfile",
                          restarted,
                          "sleep",
                          "1100",
                          "sysprtmany",
                          "third",
                          "5",
                          "0",
                          "errorcount",
                          "lasterror",
                          "unload"});
        });
        bool firstArrived = collector.waitFor(5).size() == 5;
        bool stoppedInTime = collector.stop();
        test::writeFile(stopped, "");
        for (int waited = 0; !test::fileExists(secondRunDone) && waited < 60000; waited += 50)
            Sleep(50);
        bool startedInTime = collector.start();
        test::writeFile(restarted, "");
        host.join();
        ASSERT_TRUE(firstArrived && stoppedInTime && startedInTime);

        std::vector<ReceivedMessage> messages = collector.waitFor(11, 3000);
        std::vector<std::string> texts;
        for (const ReceivedMessage& message : messages)
            texts.push_back(message.parameters.at("p1"));
        EXPECT_EQ(texts, (std::vector<std::string>{"first-0-", "first-1-", "first-2-", "first-3-",
                                                   "first-4-", "third-0-", "third-1-", "third-2-",
                                                   "third-3-", "third-4-"}));
        EXPECT_EQ(localRecords(), 10u + whileDown);
        // A failure only where a record met the collector down.
        EXPECT_EQ(errorsAdded(result), whileDown > 0 ? 1 : 0) << result.output;
    }
}

// With no collector the journal files get every record; the first failure of the run is one
// error-ring entry, whatever follows.
TEST_F(Syslog, AnAbsentCollectorIsOneErrorAndTheJournalGetsEveryRecord) {
    struct Case {
        const char* transport;
        const char* failure;
    } cases[] = {{"tcp", "Syslog collector not reached"},
                 {"udp", "Syslog collector did not take a record"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transport);
        DeleteFileA((suite_.program() + "\\tmp\\scan.prt").c_str());
        setOptions(collectorAt(test::freePort(c.transport == std::string("tcp")), c.transport));
        test::ProcessResult result =
            run({"load", "errorcount", "sysprtmany", "a", "3", "0", "sleep", "1100", "sysprtmany",
                 "b", "3", "0", "errorcount", "lasterror", "unload"});
        EXPECT_EQ(errorsAdded(result), 1) << result.output;
        EXPECT_NE(test::valueOf(result.output, "lasterror")
                      .find(std::string("|") + c.failure + "|127.0.0.1|"),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(localRecords(), 6u);
    }
}

// A collector that drops every connection at once is connected to again only once a second:
// three runs of records, a little more than a second apart, make three connections.
TEST_F(Syslog, ALostConnectionIsMadeAgainAtMostOnceASecond) {
    test::ClosingListener listener;
    setOptions(collectorAt(listener.port(), "tcp"));
    run({"load", "sysprtmany", "a", "5", "0", "sleep", "1100", "sysprtmany", "b", "5", "0", "sleep",
         "1100", "sysprtmany", "c", "5", "0", "unload"});
    // The listener may take the last connection a moment after the host has ended.
    for (int waited = 0; listener.connections() < 3 && waited < 3000; waited += 50)
        Sleep(50);
    EXPECT_EQ(listener.connections(), 3);
    EXPECT_EQ(localRecords(), 15u);
}

TEST_F(Syslog, ABadSettingIsOneErrorAndNothingIsSent) {
    test::SyslogCollector collector;
    std::string port = std::to_string(collector.udpPort());
    struct Case {
        std::string options;
        std::string error;
    } cases[] = {
        {"Syslog=127.0.0.1:99999\r\n", "Syslog setting is not valid|Syslog=127.0.0.1:99999"},
        {"Syslog=127.0.0.1:" + port + "\r\nSyslogTransport=tls\r\n",
         "Syslog setting is not valid|SyslogTransport=tls"},
        {"Syslog=127.0.0.1:" + port + "\r\nSyslogFacility=24\r\n",
         "Syslog setting is not valid|SyslogFacility=24"},
        {"Syslog=no-such-host.invalid:" + port + "\r\n",
         "Syslog host does not resolve|no-such-host.invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        DeleteFileA((suite_.program() + "\\tmp\\scan.prt").c_str());
        setOptions(c.options);
        test::ProcessResult result = run({"load", "errorcount", "sysprtmany", "bad", "3", "0",
                                          "errorcount", "lasterror", "unload"});
        EXPECT_EQ(errorsAdded(result), 1) << result.output;
        EXPECT_NE(test::valueOf(result.output, "lasterror").find("|" + c.error + "|"),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(localRecords(), 3u);
    }
    // A good setting last: its record is the only one the collector ever got.
    setOptions("Syslog=127.0.0.1:" + port + "\r\n");
    run({"load", "sysprt", "2", "good", "unload"});
    std::vector<ReceivedMessage> messages = collector.waitFor(2, 1500);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].parameters.at("p1"), "good");
}

} // namespace
