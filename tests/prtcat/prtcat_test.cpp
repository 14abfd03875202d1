// prtcat as its users run it: journals in the writer's own record format and a table file
// with Cyrillic texts on disk, the program run on them, its output compared byte for byte.
// This file is compiled with the journal's code: plain literals are code page 1251, u8
// literals are the UTF-8 that prtcat prints.
#include "protocol/record_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string quoted(const std::string& argument) {
    std::string text = "'";
    for (char c : argument)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// A u8 literal: UTF-8 whatever the code of the plain ones.
std::string asText(const char* text) {
    return text;
}

// The journal's lines as the writer puts them on disk.
std::string journal(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += std32::diskBytes(line);
    return bytes;
}

std::string record(int sequence, int event, const std::string& stamp,
                   const std::vector<std::string>& fields) {
    std::string parameters;
    for (const std::string& field : fields)
        parameters += "\t" + field;
    return std32::recordLine(sequence, event, stamp.empty() ? "" : "ST=" + stamp, parameters);
}

class Prtcat : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("prtcat_test_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        startingFolder_ = fs::current_path();
        writeFile(path("events.txt"), "15\tПользователь %s вошел в систему\r\n"
                                      "16\tДокумент \"%s\" напечатан, %03i стр.\r\n"
                                      "no number line\r\n");
    }
    void TearDown() override {
        fs::current_path(startingFolder_);
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") const {
        std::string command = PRTCAT_PATH;
        for (const std::string& argument : arguments)
            command += " " + quoted(argument);
        writeFile(path("stdin"), input);
        command += " <" + quoted(path("stdin")) + " >" + quoted(path("stdout")) + " 2>" +
                   quoted(path("stderr"));
        int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(path("stdout")),
                readFile(path("stderr"))};
    }

    // A transaction of oper1 on SRV01 with a logon, a printed document and a record of a type
    // without a text, a timer message and a line that is not a record.
    std::string sampleJournal() const {
        return journal({
            record(0, 3, "09:30:00 01.02.2003", {"Начало", "SRV01", "scan.exe", "oper1"}),
            record(1, 15, "09:30:01 01.02.2003", {"oper1"}),
            record(2, 2, "", {"связь, \"ок\""}),
            record(3, 16, "09:31:00 01.02.2003", {"Отчёт", "007"}),
            "torn line \x1b[1m",
            record(4, 201, "", {"a", "b"}),
            record(5, 3, "10:00:00 01.02.2003", {"Завершение", "SRV01", "scan.exe", "oper1"}),
        });
    }

    fs::path folder_;
    fs::path startingFolder_;
};

TEST_F(Prtcat, RendersEachFormatByteForByte) {
    writeFile(path("scan.prt"), sampleJournal());
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"text", u8"2003-02-01 09:30:00  003  Начало "
                 u8"транзакции:\tмашина-SRV01\tпроцесс-scan.exe\tпользователь-oper1\n"
                 u8"2003-02-01 09:30:01  015  Пользователь oper1 вошел в систему\n"
                 u8"                     002  Сообщение системного таймера:\tсвязь, \"ок\"\n"
                 u8"2003-02-01 09:31:00  016  Документ \"Отчёт\" напечатан, 007 стр.\n"
                 u8"line 5: not a record: torn line \\x1b[1m\n"
                 u8"                     201  a\tb\n"
                 u8"2003-02-01 10:00:00  003  Завершение "
                 u8"транзакции:\tмашина-SRV01\tпроцесс-scan.exe\tпользователь-oper1\n"},
        {"tsv",
         u8"file\tline\tsequence\tevent\ttime\tmessage\tfields\n"
         u8"J\t1\t0\t3\t2003-02-01T09:30:00\tНачало "
         u8"транзакции:\\tмашина-SRV01\\tпроцесс-scan.exe\\tпользователь-"
         u8"oper1\tНачало\tSRV01\tscan.exe\toper1\n"
         u8"J\t2\t1\t15\t2003-02-01T09:30:01\tПользователь oper1 вошел в систему\toper1\n"
         u8"J\t3\t2\t2\t\tСообщение системного таймера:\\tсвязь, \"ок\"\tсвязь, \"ок\"\n"
         u8"J\t4\t3\t16\t2003-02-01T09:31:00\tДокумент \"Отчёт\" напечатан, 007 стр.\tОтчёт\t007\n"
         u8"J\t5\t\t\t\ttorn line \x1b[1m\n"
         u8"J\t6\t4\t201\t\ta\\tb\ta\tb\n"
         u8"J\t7\t5\t3\t2003-02-01T10:00:00\tЗавершение "
         u8"транзакции:\\tмашина-SRV01\\tпроцесс-scan.exe\\tпользователь-"
         u8"oper1\tЗавершение\tSRV01\tscan.exe\toper1\n"},
        {"csv",
         u8"file,line,sequence,event,time,message,fields\r\n"
         u8"J,1,0,3,2003-02-01T09:30:00,Начало "
         u8"транзакции:\tмашина-SRV01\tпроцесс-scan.exe\tпользователь-oper1,Начало,SRV01,scan.exe,"
         u8"oper1\r\n"
         u8"J,2,1,15,2003-02-01T09:30:01,Пользователь oper1 вошел в систему,oper1\r\n"
         u8"J,3,2,2,,\"Сообщение системного таймера:\tсвязь, \"\"ок\"\"\",\"связь, \"\"ок\"\"\"\r\n"
         u8"J,4,3,16,2003-02-01T09:31:00,\"Документ \"\"Отчёт\"\" напечатан, 007 "
         u8"стр.\",Отчёт,007\r\n"
         u8"J,5,,,,torn line \x1b[1m\r\n"
         u8"J,6,4,201,,a\tb,a,b\r\n"
         u8"J,7,5,3,2003-02-01T10:00:00,Завершение "
         u8"транзакции:\tмашина-SRV01\tпроцесс-scan.exe\tпользователь-oper1,Завершение,SRV01,scan."
         u8"exe,oper1\r\n"},
        {"jsonl",
         u8"{\"file\":\"J\",\"line\":1,\"sequence\":0,\"event\":3,\"time\":\"2003-02-01T09:30:00\","
         u8"\"message\":\"Начало "
         u8"транзакции:\\tмашина-SRV01\\tпроцесс-scan.exe\\tпользователь-oper1\",\"fields\":["
         u8"\"Начало\",\"SRV01\",\"scan.exe\",\"oper1\"]}\n"
         u8"{\"file\":\"J\",\"line\":2,\"sequence\":1,\"event\":15,\"time\":\"2003-02-01T09:30:"
         u8"01\",\"message\":\"Пользователь oper1 вошел в систему\",\"fields\":[\"oper1\"]}\n"
         u8"{\"file\":\"J\",\"line\":3,\"sequence\":2,\"event\":2,\"time\":null,\"message\":"
         u8"\"Сообщение системного таймера:\\tсвязь, \\\"ок\\\"\",\"fields\":[\"связь, "
         u8"\\\"ок\\\"\"]}\n"
         u8"{\"file\":\"J\",\"line\":4,\"sequence\":3,\"event\":16,\"time\":\"2003-02-01T09:31:"
         u8"00\",\"message\":\"Документ \\\"Отчёт\\\" напечатан, 007 "
         u8"стр.\",\"fields\":[\"Отчёт\",\"007\"]}\n"
         u8"{\"file\":\"J\",\"line\":5,\"raw\":\"torn line \\u001b[1m\"}\n"
         u8"{\"file\":\"J\",\"line\":6,\"sequence\":4,\"event\":201,\"time\":null,\"message\":"
         u8"\"a\\tb\",\"fields\":[\"a\",\"b\"]}\n"
         u8"{\"file\":\"J\",\"line\":7,\"sequence\":5,\"event\":3,\"time\":\"2003-02-01T10:00:00\","
         u8"\"message\":\"Завершение "
         u8"транзакции:\\tмашина-SRV01\\tпроцесс-scan.exe\\tпользователь-oper1\",\"fields\":["
         u8"\"Завершение\",\"SRV01\",\"scan.exe\",\"oper1\"]}\n"},
    };
    fs::current_path(folder_);
    fs::rename(path("scan.prt"), path("J"));
    for (const Case& c : cases) {
        Outcome result = run({"--events", "events.txt", "--format", c.format, "J"});
        EXPECT_EQ(result.exitCode, 0) << c.format << result.err;
        EXPECT_EQ(result.out, asText(c.expected)) << c.format;
        EXPECT_EQ(result.err, "");
    }
}

// The sequence numbers of the records in TSV output.
std::vector<std::string> sequences(const std::string& tsv) {
    std::vector<std::string> found;
    std::size_t start = tsv.find('\n') + 1;
    for (std::size_t end; (end = tsv.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = tsv.substr(start, end - start);
        std::size_t first = line.find('\t');
        std::size_t second = line.find('\t', first + 1);
        std::size_t third = line.find('\t', second + 1);
        std::string sequence = line.substr(second + 1, third - second - 1);
        found.push_back(sequence.empty() ? "bad" : sequence);
    }
    return found;
}

TEST_F(Prtcat, FiltersKeepTheRecordsAskedForAndEveryBadLine) {
    writeFile(path("scan.prt"),
              sampleJournal() +
                  journal({record(0, 15, "08:00:00 02.02.2003", {"oper2"}),
                           record(1, 3, "08:00:01 02.02.2003", {"Начало", "SRV02", "x", "oper2"}),
                           record(2, 2, "", {"внутри"})}));
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"--event", "3"}, {"0", "bad", "5", "1"}},
        {{"--event=15,201"}, {"1", "bad", "4", "0"}},
        {{"--since", "2003-02-01T09:31"}, {"3", "bad", "4", "5", "0", "1", "2"}},
        {{"--until", "2003-02-01T09:30"}, {"0", "1", "2", "bad"}},
        {{"--since", "09:31:00 01.02.2003", "--until", "2003-02-01"}, {"3", "bad", "4", "5"}},
        {{"--since", "2003-02-02"}, {"bad", "0", "1", "2"}},
        {{"--match", asText(u8"вошел")}, {"1", "bad", "0"}},
        {{"--match", asText(u8"\"ок\"")}, {"2", "bad"}},
        {{"--user", "oper1"}, {"0", "1", "2", "3", "bad", "4", "5"}},
        {{"--user", "oper2"}, {"bad", "1", "2"}},
        {{"--machine", "SRV02", "--event", "2"}, {"bad", "2"}},
        {{"--user", "nobody"}, {"bad"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--events", path("events.txt"), "--format", "tsv"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(path("scan.prt"));
        Outcome result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(sequences(result.out), c.expected) << c.options[0];
    }
}

// Rolled-back transactions leave start records without an end: more of them than prtcat
// keeps must not take the owner of a record from the innermost transaction.
TEST_F(Prtcat, TheInnermostOpenTransactionOwnsARecordAfterManyRolledBackOnes) {
    std::vector<std::string> lines = {
        record(0, 3, "08:00:00 02.02.2003", {"Начало", "SRV01", "x", "oper1"})};
    const int rolledBack = 2000;
    for (int sequence = 1; sequence <= rolledBack; ++sequence)
        lines.push_back(record(sequence, 3, "", {"Начало", "SRV02", "x", "oper2"}));
    lines.push_back(record(2001, 3, "", {"Начало", "SRV03", "x", "oper3"}));
    lines.push_back(record(2002, 2, "", {"inside oper3"}));
    lines.push_back(record(2003, 3, "", {"Завершение", "SRV03", "x", "oper3"}));
    lines.push_back(record(2004, 2, "", {"inside oper2 again"}));
    writeFile(path("scan.prt"), journal(lines));

    Outcome third = run({"--format", "tsv", "--user", "oper3", path("scan.prt")});
    EXPECT_EQ(sequences(third.out), (std::vector<std::string>{"2001", "2002", "2003"}));
    Outcome second = run({"--format", "tsv", "--user", "oper2", "--event", "2", path("scan.prt")});
    EXPECT_EQ(sequences(second.out), (std::vector<std::string>{"2004"}));
}

TEST_F(Prtcat, MergesJournalsInTimeOrderEachRecordKeepingItsFile) {
    writeFile(path("a.prt"), journal({record(0, 15, "09:00:00 01.02.2003", {"a0"}),
                                      record(1, 2, "", {"a1 after a0"}),
                                      record(2, 15, "09:00:10 01.02.2003", {"a2"})}));
    writeFile(path("b.prt"), journal({record(0, 15, "08:59:59 01.02.2003", {"b0"}),
                                      record(1, 15, "09:00:05 01.02.2003", {"b1"}),
                                      record(2, 15, "09:00:10 01.02.2003", {"b2"})}));
    fs::current_path(folder_);
    Outcome result = run({"--merge", "--events", "events.txt", "a.prt", "b.prt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(
        result.out,
        asText(u8"b.prt: 2003-02-01 08:59:59  015  Пользователь b0 вошел в систему\n"
               u8"a.prt: 2003-02-01 09:00:00  015  Пользователь a0 вошел в систему\n"
               u8"a.prt:                      002  Сообщение системного таймера:\ta1 after a0\n"
               u8"b.prt: 2003-02-01 09:00:05  015  Пользователь b1 вошел в систему\n"
               u8"a.prt: 2003-02-01 09:00:10  015  Пользователь a2 вошел в систему\n"
               u8"b.prt: 2003-02-01 09:00:10  015  Пользователь b2 вошел в систему\n"));

    Outcome unmerged = run({"--format", "jsonl", "b.prt", "-"}, readFile(path("a.prt")));
    EXPECT_NE(unmerged.out.find("{\"file\":\"b.prt\",\"line\":3,\"sequence\":2"),
              std::string::npos);
    EXPECT_NE(unmerged.out.rfind("{\"file\":\"-\",\"line\":3,\"sequence\":2"), std::string::npos)
        << unmerged.out;
}

TEST_F(Prtcat, SummaryCountsPerEventTypeAndPerDay) {
    writeFile(path("scan.prt"),
              sampleJournal() + journal({record(0, 15, "08:00:00 02.02.2003", {"oper2"})}));
    Outcome result = run({"--summary", "--events", path("events.txt"), path("scan.prt")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              asText(u8"event  records  message\n"
                     u8"  002        1  Сообщение системного таймера:\t%s\n"
                     u8"  003        2  %s транзакции:\tмашина-%s\tпроцесс-%s\tпользователь-%s\n"
                     u8"  015        2  Пользователь %s вошел в систему\n"
                     u8"  016        1  Документ \"%s\" напечатан, %03i стр.\n"
                     u8"  201        1  \n"
                     u8"\n"
                     u8"day         records\n"
                     u8"2003-02-01        6\n"
                     u8"2003-02-02        1\n"
                     u8"\n"
                     u8"lines that are not records: 1\n"));
}

TEST_F(Prtcat, StrictStopsAtTheFirstBadLine) {
    writeFile(path("scan.prt"), sampleJournal());
    Outcome result = run({"--strict", "--format", "tsv", path("scan.prt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(sequences(result.out), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(result.err, "prtcat: " + path("scan.prt") + ":5: not a record\n");
}

TEST_F(Prtcat, UnreadableFilesAndBadOptionsExitWithTwoNamingThem) {
    writeFile(path("scan.prt"), journal({record(0, 2, "", {"still shown"})}));
    Outcome missing = run({path("missing.prt"), path("scan.prt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("prtcat: cannot open " + path("missing.prt") + ": "),
              std::string::npos)
        << missing.err;
    EXPECT_NE(missing.out.find("still shown"), std::string::npos);

    Outcome directory = run({folder_.string()});
    EXPECT_EQ(directory.exitCode, 2);
    EXPECT_NE(directory.err.find(folder_.string()), std::string::npos) << directory.err;

    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--colour"}, "prtcat: unknown option --colour (see --help)\n"},
        {{"--format", "xml"}, "prtcat: option --format: cannot use \"xml\"\n"},
        {{"--event", "3,x"}, "prtcat: option --event: cannot use \"3,x\"\n"},
        {{"--event", "0"}, "prtcat: option --event: cannot use \"0\"\n"},
        {{"--since", "yesterday"}, "prtcat: option --since: cannot use \"yesterday\"\n"},
        {{"--until", "2003-13-01"}, "prtcat: option --until: cannot use \"2003-13-01\"\n"},
        {{"--match", asText(u8"日本")},
         "prtcat: option --match: cannot use \"" + asText(u8"日本") + "\"\n"},
        {{"--events"}, "prtcat: option --events needs a value\n"},
        {{"--follow", "--summary"}, "prtcat: option --summary cannot be used with --follow\n"},
    };
    for (const Case& c : cases) {
        Outcome result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
    }
    Outcome noTable = run({"--events", path("none.txt"), path("scan.prt")});
    EXPECT_EQ(noTable.exitCode, 2);
    EXPECT_NE(noTable.err.find(path("none.txt")), std::string::npos) << noTable.err;
}

TEST_F(Prtcat, OutputThatCannotBeWrittenExitsWithTwo) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    writeFile(path("scan.prt"), sampleJournal());
    std::string command = std::string(PRTCAT_PATH) + " " + quoted(path("scan.prt")) +
                          " >/dev/full 2>" + quoted(path("stderr"));
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(readFile(path("stderr")), "prtcat: cannot write the output\n");
}

TEST_F(Prtcat, HelpListsEveryOptionWithAnExample) {
    Outcome result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option :
         {"--events", "--format", "--event ", "--since", "--until", "--match", "--user",
          "--machine", "--merge", "--follow", "--summary", "--strict"}) {
        EXPECT_NE(result.out.find(std::string("  ") + option), std::string::npos) << option;
        EXPECT_NE(result.out.find(std::string("prtcat ") + option), std::string::npos) << option;
    }
}

// A prtcat --follow running in the background, its standard output read as it comes.
class Follower {
  public:
    explicit Follower(const std::vector<std::string>& arguments) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv = {const_cast<char*>(PRTCAT_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, PRTCAT_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Follower() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(out_);
    }

    // What it has printed once the output holds the text, or after a time-out.
    std::string outputWhenItHolds(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (output_.find(text) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            char chunk[4096];
            ssize_t got = read(out_, chunk, sizeof chunk);
            if (got > 0)
                output_.append(chunk, got);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return output_;
    }

    // Whether it has read the file up to offset, seen in the read position of its descriptor of
    // the file (/proc/<pid>/fdinfo); false after a time-out.
    bool hasReadUpTo(const std::string& path, long long offset) const {
        const fs::path file = fs::canonical(path);
        const fs::path descriptors = "/proc/" + std::to_string(pid_) + "/fd";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(descriptors, ignored)) {
                if (fs::read_symlink(entry.path(), ignored) != file)
                    continue;
                std::ifstream info("/proc/" + std::to_string(pid_) + "/fdinfo/" +
                                   entry.path().filename().string());
                std::string field;
                long long position = -1;
                while (info >> field && field != "pos:") {
                }
                if (info >> position && position >= offset)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

void append(int descriptor, const std::string& bytes) {
    ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST_F(Prtcat, FollowShowsAppendedRecordsOnceTheirLinesAreWhole) {
    writeFile(path("all.prt"), journal({record(0, 2, "", {"before"})}));
    Follower follower({"--follow", "--format", "jsonl", path("all.prt")});
    EXPECT_NE(follower.outputWhenItHolds("before").find("before"), std::string::npos);

    // Two programs append to the same journal, each with its own open-append.
    int first = open(path("all.prt").c_str(), O_WRONLY | O_APPEND);
    int second = open(path("all.prt").c_str(), O_WRONLY | O_APPEND);
    std::string one = std32::diskBytes(record(1, 2, "", {"one"}));
    std::string two = std32::diskBytes(record(0, 2, "", {"two"}));
    const long long halfLine = static_cast<long long>(fs::file_size(path("all.prt"))) + 10;
    append(first, one.substr(0, 10));
    // The rest of the line comes only once the follower has read its first part.
    ASSERT_TRUE(follower.hasReadUpTo(path("all.prt"), halfLine))
        << "the follower did not read the half-written line";
    append(first, one.substr(10));
    append(second, two);
    std::string output = follower.outputWhenItHolds("\"two\"]}\n");
    close(first);
    close(second);
    EXPECT_NE(output.find("\"line\":2,\"sequence\":1"), std::string::npos) << output;
    EXPECT_NE(output.find("\"fields\":[\"one\"]}\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\"line\":3,\"sequence\":0"), std::string::npos) << output;
    EXPECT_EQ(output.find("not a record"), std::string::npos);
    EXPECT_EQ(output.find("\"raw\""), std::string::npos) << output;
}

} // namespace
