// prtcat as its users run it: journals in the writer's own record format and a table file
// with Cyrillic texts on disk, the program run on them, its output compared byte for byte.
// This file is compiled with the journal's code: plain literals are code page 1251, u8
// literals are the UTF-8 that prtcat prints.
#include "protocol/record_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What one finished run left behind: its exit code and the raw bytes of both output streams.
// exitCode stays -1 unless the run ended by exiting, so no expected code can match by accident.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads in binary mode so that CR LF stays visible to the byte comparisons. A file that does not
// exist reads as an empty string, so a comparison with "" does not prove that the file is there.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed at the end
// of the statement and a program started next sees all the bytes. An existing file is cut and
// rewritten in place, not replaced by a new one: the truncation test depends on that.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Makes one word for sh, in which blanks, backslashes, quotes and bytes that are not UTF-8 reach
// prtcat unchanged. Only a single quote needs care: the quoted text is closed, an escaped quote is
// added and the text is opened again, so it's becomes 'it'\''s'. An empty argument becomes '' and
// still counts as one.
std::string quoted(const std::string& argument) {
    std::string text = "'";
    for (char c : argument)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// A u8 literal: UTF-8 whatever the code of the plain ones.
std::string asText(const char* text) {
    // The length comes from the terminating NUL. Expected output with a NUL inside therefore has
    // to be joined from std::string pieces, as EachFormatKeepsTheEdgesOfItsRules does.
    return text;
}

// The journal's lines as the writer puts them on disk.
std::string journal(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += std32::diskBytes(line);
    return bytes;
}

// Builds one line in the writer's format, without its line ending. record(0, 2, "12:00:00
// 31.02.2003", {"a"}) gives "#00000", "Evn=002", "ST=12:00:00 31.02.2003" and "a" with tabs
// between them. The stamp is hour first, then day.month.year, and is not checked here, so tests
// can write impossible ones.
std::string record(int sequence, int event, const std::string& stamp,
                   const std::vector<std::string>& fields) {
    // Each field brings its own tab in front: no fields give an empty string, while one empty
    // field gives a single tab.
    std::string parameters;
    for (const std::string& field : fields)
        parameters += "\t" + field;
    // Without a stamp the "ST=" goes too. The record then carries no time of its own, and prtcat
    // has to place it by the records before it.
    return std32::recordLine(sequence, event, stamp.empty() ? "" : "ST=" + stamp, parameters);
}

// Gives each test an empty folder with a table file in it, and runs prtcat there through the
// shell. A test writes its journals with writeFile, calls run and compares the Outcome. Tests that
// need fixed file names in the output change the current folder to folder_, and TearDown changes
// it back.
class Prtcat : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test's name keeps
        // the tests of one program apart.
        folder_ = fs::temp_directory_path() /
                  ("prtcat_test_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, so that no old journal or
        // output file is taken for a new one.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Taken before the test body runs, as several tests change the current folder of the whole
        // test program.
        startingFolder_ = fs::current_path();
        // The texts are code page 1251 with CR LF ends, as the journal's side writes them. The
        // last line has no type number: runs with this table still expect exit code 0 and an empty
        // standard error, so such a line has to be passed over silently.
        writeFile(path("events.txt"), "15\tПользователь %s вошел в систему\r\n"
                                      "16\tДокумент \"%s\" напечатан, %03i стр.\r\n"
                                      "no number line\r\n");
    }
    void TearDown() override {
        // The folder must be left before it is deleted. Otherwise the program would stand in a
        // folder that no longer exists, and the call of current_path in the next SetUp would
        // throw.
        fs::current_path(startingFolder_);
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Runs prtcat to its end and returns all it wrote. The streams go through files in folder_,
    // which the next run overwrites, so the texts are copied into the Outcome. It blocks until
    // prtcat exits, so a run that waits for more input needs Follower or the timeout command
    // instead.
    Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") const {
        std::string command = PRTCAT_PATH;
        for (const std::string& argument : arguments)
            command += " " + quoted(argument);
        // Standard input is always a file, empty by default: a run without file arguments meets
        // the end of its input at once instead of waiting for a terminal.
        writeFile(path("stdin"), input);
        command += " <" + quoted(path("stdin")) + " >" + quoted(path("stdout")) + " 2>" +
                   quoted(path("stderr"));
        int status = std::system(command.c_str());
        // The status is the shell's. If a signal kills prtcat below the shell, it may appear here
        // as 128 plus the signal's number rather than as -1.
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

    // Also holds the files stdin, stdout and stderr of run, and events.txt, so a journal must not
    // take one of these names.
    fs::path folder_;
    fs::path startingFolder_;
};

// One journal goes through all four formats, so a change in any separator, escape or line ending
// shows up as a different byte.
TEST_F(Prtcat, RendersEachFormatByteForByte) {
    writeFile(path("scan.prt"), sampleJournal());
    struct Case {
        const char* format;
        const char* expected;
    };
    // The same parts differ by format. The stamp 09:30:00 01.02.2003 becomes 2003-02-01 with a
    // blank or a T before the time. A tab inside a message stays a tab in text and CSV but is
    // written as \t in TSV and JSON. The damaged line fills the message column in TSV and CSV and
    // the "raw" member in JSON, and only text and JSON escape its 0x1B byte.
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
    // A short relative name keeps the test's own temporary path out of the expected bytes.
    fs::current_path(folder_);
    fs::rename(path("scan.prt"), path("J"));
    for (const Case& c : cases) {
        Outcome result = run({"--events", "events.txt", "--format", c.format, "J"});
        EXPECT_EQ(result.exitCode, 0) << c.format << result.err;
        EXPECT_EQ(result.out, asText(c.expected)) << c.format;
        // Without --strict a line that is not a record is part of the output and no error: the
        // exit code is 0 and nothing goes to standard error.
        EXPECT_EQ(result.err, "");
    }
}

// The sequence numbers of the records in TSV output.
std::vector<std::string> sequences(const std::string& tsv) {
    // Takes the third column of each row after the header and writes "bad" where it is empty,
    // which is how a line that is not a record appears. For "J", "2", "1", "15" the tabs stand at
    // 1, 3 and 5, so the text between the last two is "1". A last row without its line feed is not
    // counted.
    std::vector<std::string> found;
    // With no line feed at all find gives npos, and adding 1 wraps to 0. The loop then finds no
    // row and the result is empty, so empty output needs no case of its own.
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

// The second part of the journal repeats the sequence numbers 0 to 2, so the expected lists depend
// on their order. Its first record names oper2 in a field but stands before the start record:
// --user oper2 gives 1 and 2 and not 0, since the filter goes by the transaction's user and not by
// the record's fields.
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
    // A limit covers all of the unit it names: --until 09:30 keeps 09:30:01, while --until
    // 09:30:00 does not, and --until with a bare date keeps that whole day. Records without a
    // stamp follow the one before: --since 09:31 keeps sequence 4, which comes after 09:31:00. The
    // damaged line stays in every result, even when no record matches.
    const Case cases[] = {
        {{"--event", "3"}, {"0", "bad", "5", "1"}},
        {{"--event=15,201"}, {"1", "bad", "4", "0"}},
        {{"--event", "2147483647"}, {"bad"}},
        {{"--since", "2003-02-01T09:31"}, {"3", "bad", "4", "5", "0", "1", "2"}},
        {{"--until", "2003-02-01T09:30"}, {"0", "1", "2", "bad"}},
        {{"--until", "2003-02-01T09:30:00"}, {"0", "bad"}},
        {{"--since", "2003-02-01 09:30:01"}, {"1", "2", "3", "bad", "4", "5", "0", "1", "2"}},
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
        // TSV is asked for because sequences reads its columns.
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
    // The outermost start belongs to oper1, and then 2000 starts of oper2 follow without an end.
    // Both checks ask whom the innermost open start belongs to, which must hold even if the oldest
    // starts have been dropped.
    std::vector<std::string> lines = {
        record(0, 3, "08:00:00 02.02.2003", {"Начало", "SRV01", "x", "oper1"})};
    const int rolledBack = 2000;
    for (int sequence = 1; sequence <= rolledBack; ++sequence)
        lines.push_back(record(sequence, 3, "", {"Начало", "SRV02", "x", "oper2"}));
    lines.push_back(record(2001, 3, "", {"Начало", "SRV03", "x", "oper3"}));
    lines.push_back(record(2002, 2, "", {"inside oper3"}));
    // Closes only the start of oper3, so the next record falls back to the last open start of
    // oper2.
    lines.push_back(record(2003, 3, "", {"Завершение", "SRV03", "x", "oper3"}));
    lines.push_back(record(2004, 2, "", {"inside oper2 again"}));
    writeFile(path("scan.prt"), journal(lines));

    Outcome third = run({"--format", "tsv", "--user", "oper3", path("scan.prt")});
    EXPECT_EQ(sequences(third.out), (std::vector<std::string>{"2001", "2002", "2003"}));
    // Without --event 2 the 2000 start records would be listed too, since a start record belongs
    // to the transaction it opens.
    Outcome second = run({"--format", "tsv", "--user", "oper2", "--event", "2", path("scan.prt")});
    EXPECT_EQ(sequences(second.out), (std::vector<std::string>{"2004"}));
}

// Three rules show in one output: b0 comes first although its file is named second, a1 without a
// stamp stays right behind a0, and a2 comes before b2 at the same second because a.prt is named
// first.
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

// The two tables count the same seven records. Types give 1 + 2 + 2 + 1 + 1, and days give 6 + 1,
// which works only if the two records without a stamp count for the day before them. Messages
// appear as templates with their conversions unfilled; type 201 has no text, so its row ends after
// the blanks.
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

// The four records before the damaged line are still written, but the line itself goes only to
// standard error, so the list holds no "bad". The exit code is 1 here, against 2 for a file or an
// option that cannot be used.
TEST_F(Prtcat, StrictStopsAtTheFirstBadLine) {
    writeFile(path("scan.prt"), sampleJournal());
    Outcome result = run({"--strict", "--format", "tsv", path("scan.prt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(sequences(result.out), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(result.err, "prtcat: " + path("scan.prt") + ":5: not a record\n");
}

TEST_F(Prtcat, UnreadableFilesAndBadOptionsExitWithTwoNamingThem) {
    writeFile(path("scan.prt"), journal({record(0, 2, "", {"still shown"})}));
    // The missing file comes first so that the test shows prtcat going on to the next one and
    // still ending with 2.
    Outcome missing = run({path("missing.prt"), path("scan.prt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("prtcat: cannot open " + path("missing.prt") + ": "),
              std::string::npos)
        << missing.err;
    EXPECT_NE(missing.out.find("still shown"), std::string::npos);

    // On Linux a directory can be opened for reading and fails only when it is read, so just its
    // name is looked for and not the wording of the message.
    Outcome directory = run({folder_.string()});
    EXPECT_EQ(directory.exitCode, 2);
    EXPECT_NE(directory.err.find(folder_.string()), std::string::npos) << directory.err;

    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Most values here lie just past a limit: 2147483648 is one more than the largest type number,
    // minute 60 and second 61 are one and two past 59, and 2003 is no leap year. The two Japanese
    // characters are valid UTF-8 but have no place in code page 1251, so no journal text could
    // ever match them.
    const Case cases[] = {
        {{"--colour"}, "prtcat: unknown option --colour (see --help)\n"},
        {{"--format", "xml"}, "prtcat: option --format: cannot use \"xml\"\n"},
        {{"--event", "3,x"}, "prtcat: option --event: cannot use \"3,x\"\n"},
        {{"--event", "0"}, "prtcat: option --event: cannot use \"0\"\n"},
        {{"--event", "2147483648"}, "prtcat: option --event: cannot use \"2147483648\"\n"},
        {{"--since", "someday"}, "prtcat: option --since: cannot use \"someday\"\n"},
        {{"--since", "-2y"}, "prtcat: option --since: cannot use \"-2y\"\n"},
        {{"--since", "-hh"}, "prtcat: option --since: cannot use \"-hh\"\n"},
        {{"--since", "2003-02-01T24:00"},
         "prtcat: option --since: cannot use \"2003-02-01T24:00\"\n"},
        {{"--since", "2003-02-01T12:60"},
         "prtcat: option --since: cannot use \"2003-02-01T12:60\"\n"},
        {{"--until", "2003-02-01T12:00:61"},
         "prtcat: option --until: cannot use \"2003-02-01T12:00:61\"\n"},
        {{"--since", "2003-02-31"}, "prtcat: option --since: cannot use \"2003-02-31\"\n"},
        {{"--until", "12:00:00 29.02.2003"},
         "prtcat: option --until: cannot use \"12:00:00 29.02.2003\"\n"},
        {{"--lines", "-1"}, "prtcat: option --lines: cannot use \"-1\"\n"},
        {{"--follow=sideways"}, "prtcat: option --follow: cannot use \"sideways\"\n"},
        {{"--grep", "(oper"}, "prtcat: option --grep: not an extended regular expression\n"},
        {{"--bom", "--format", "tsv"}, "prtcat: option --bom is for --format csv\n"},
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
        // Options are checked before anything is written: not even the header of a table format
        // may come out.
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
    // run sends standard output to a file of its own, so the command is put together here.
    // /dev/full can be opened but fails each write with ENOSPC, so the error first shows when
    // prtcat hands over its buffered output.
    std::string command = std::string(PRTCAT_PATH) + " " + quoted(path("scan.prt")) +
                          " >/dev/full 2>" + quoted(path("stderr"));
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(readFile(path("stderr")),
              "prtcat: cannot write the output: " + std::string(std::strerror(ENOSPC)) + "\n");
}

TEST_F(Prtcat, HelpListsEveryOptionWithAnExample) {
    Outcome result = run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    // The blank after --event is part of the text searched for. Without it, the help line and the
    // example of --events would satisfy the check for --event as well.
    for (const char* option :
         {"--events", "--format", "--event ", "--since", "--until", "--match", "--user",
          "--machine", "--merge", "--follow", "--summary", "--strict", "--lines", "--grep",
          "--ignore-case", "--invert", "--bom"}) {
        // An option is listed at the start of its line, after its short form, if any.
        EXPECT_TRUE(result.out.find(std::string("  ") + option) != std::string::npos ||
                    result.out.find(std::string(", ") + option) != std::string::npos)
            << option;
        EXPECT_NE(result.out.find(std::string("prtcat ") + option), std::string::npos) << option;
    }
}

// A prtcat --follow running in the background, its standard output read as it comes; its
// standard error goes to errors when given, its standard input comes from send when piped.
class Follower {
  public:
    // Starts the program at once and keeps the parent's ends of the pipes. With an errors path its
    // standard error is collected in that file, emptied first, so two followers can use the same
    // path one after the other. Without it, messages go to the test's own standard error.
    explicit Follower(const std::vector<std::string>& arguments, const std::string& errors = "",
                      bool pipedInput = false) {
        int fds[2], input[2] = {-1, -1};
        EXPECT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        // The child needs only the write end of this pipe. Its copy of the read end would keep the
        // pipe readable even after the test had closed its own.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (!errors.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (pipedInput) {
            EXPECT_EQ(pipe(input), 0);
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
            // If the child kept the write end of its own input, closeInput could never give it an
            // end of file, and it would wait for itself.
            posix_spawn_file_actions_addclose(&actions, input[1]);
        }
        // posix_spawn takes pointers to char that are not const. The pointers refer to strings in
        // arguments, which outlive the call, and the list has to end with a null pointer.
        std::vector<char*> argv = {const_cast<char*>(PRTCAT_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, PRTCAT_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // Leaves the write end to the child alone, so that the pipe ends when the child does.
        close(fds[1]);
        out_ = fds[0];
        // Reads must return at once when nothing has come, or outputWhenItHolds could not keep its
        // time limit.
        fcntl(out_, F_SETFL, O_NONBLOCK);
        if (pipedInput) {
            close(input[0]);
            in_ = input[1];
        }
    }
    // Ends a follower that would otherwise run for ever and waits for it, so that no zombie
    // process stays behind. The check of pid_ matters: after exitStatus it is -1, and kill with -1
    // would send the signal to every process the user may signal.
    ~Follower() {
        closeInput();
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // Needs pipedInput, as in_ is -1 without it. The return type is void because ASSERT_EQ returns
    // from the function it stands in; a failure is recorded, but the calling test goes on.
    void send(const std::string& bytes) {
        ASSERT_EQ(write(in_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // May be called more than once: a test calls it to give the child its end of input, and the
    // destructor calls it again. Setting in_ to -1 keeps the second call from closing a number
    // that may belong to another file by then.
    void closeInput() {
        if (in_ >= 0)
            close(in_);
        in_ = -1;
    }
    // The exit status once it has ended by itself, or -1 when it is still running after a
    // time-out.
    int exitStatus() {
        // The limit of 20 seconds only bounds a failing test. A normal run leaves the loop within
        // one pause of 20 ms after the child ends.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The process has been collected and its id may be used again, so the destructor must no
        // longer signal it or wait for it.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // What it has printed once the output holds the text, or after a time-out.
    std::string outputWhenItHolds(const std::string& text) {
        // output_ grows over all calls, so a text that came earlier is found at once, and the
        // result holds everything printed so far. A caller that needs a whole line must ask for
        // its end, such as "\"two\"]}\n", since the loop stops as soon as the text is there, even
        // in the middle of a line.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (output_.find(text) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            char chunk[4096];
            ssize_t got = read(out_, chunk, sizeof chunk);
            // An empty pipe gives -1 and an ended one 0; both just wait and try again. Output that
            // was in the pipe when the child ended can still be read, so this also works after
            // exitStatus.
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
        // The links in /proc show the resolved path, so the given one is resolved the same way
        // before they are compared.
        const fs::path file = fs::canonical(path);
        const fs::path descriptors = "/proc/" + std::to_string(pid_) + "/fd";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Descriptors can vanish while they are listed. Errors are dropped and the next round
            // looks again, until the deadline.
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(descriptors, ignored)) {
                if (fs::read_symlink(entry.path(), ignored) != file)
                    continue;
                std::ifstream info("/proc/" + std::to_string(pid_) + "/fdinfo/" +
                                   entry.path().filename().string());
                std::string field;
                long long position = -1;
                // The entry is a list of names and values, such as "pos:" followed by a number.
                // Words are skipped up to that name; if it is not found the stream has failed, and
                // the next read fails too.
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
    int in_ = -1;
    std::string output_;
};

// One write call per piece. On a descriptor opened with O_APPEND the piece goes to the end the
// file has at that moment, whatever another writer has added since.
void append(int descriptor, const std::string& bytes) {
    ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST_F(Prtcat, FollowShowsAppendedRecordsOnceTheirLinesAreWhole) {
    writeFile(path("all.prt"), journal({record(0, 2, "", {"before"})}));
    Follower follower({"--follow", "--format", "jsonl", path("all.prt")});
    // Waiting for the old record makes sure that the follower has opened the file before anything
    // is appended.
    EXPECT_NE(follower.outputWhenItHolds("before").find("before"), std::string::npos);

    // Two programs append to the same journal, each with its own open-append.
    int first = open(path("all.prt").c_str(), O_WRONLY | O_APPEND);
    int second = open(path("all.prt").c_str(), O_WRONLY | O_APPEND);
    std::string one = std32::diskBytes(record(1, 2, "", {"one"}));
    std::string two = std32::diskBytes(record(0, 2, "", {"two"}));
    // Computed before the write: the size of the file with one record, plus the ten bytes that are
    // about to be added.
    const long long halfLine = static_cast<long long>(fs::file_size(path("all.prt"))) + 10;
    append(first, one.substr(0, 10));
    // The rest of the line comes only once the follower has read its first part.
    ASSERT_TRUE(follower.hasReadUpTo(path("all.prt"), halfLine))
        << "the follower did not read the half-written line";
    append(first, one.substr(10));
    append(second, two);
    // Waits for the second record's complete line. The first was appended before it, so by then
    // both must have been printed.
    std::string output = follower.outputWhenItHolds("\"two\"]}\n");
    close(first);
    close(second);
    EXPECT_NE(output.find("\"line\":2,\"sequence\":1"), std::string::npos) << output;
    EXPECT_NE(output.find("\"fields\":[\"one\"]}\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\"line\":3,\"sequence\":0"), std::string::npos) << output;
    EXPECT_EQ(output.find("not a record"), std::string::npos);
    // A half line taken for a whole one would appear in JSON lines as a "raw" member, so its
    // absence shows that the follower held the ten bytes back until the rest came.
    EXPECT_EQ(output.find("\"raw\""), std::string::npos) << output;
}

// The table is read by the journal's own rule: CR, LF and CR LF end a line, a byte-order mark
// is no part of the first one, and nothing after a 0x1A byte is a type.
TEST_F(Prtcat, ReadsTheTableFileByTheJournalsLineRule) {
    // The mark is a literal of its own because a hexadecimal escape takes all the digits that
    // follow: written together, \xbf and 15 would be read as one escape. The table then yields two
    // types: 15 ends at the lone CR and 16 at the 0x1A byte. Type 17 is left without a text, so
    // its record shows only its field.
    writeFile(path("events.txt"), "\xef\xbb\xbf"
                                  "15\tfirst %s\r16\tsecond %s\x1a\r\n"
                                  "17\tafter %s\r\n");
    writeFile(path("scan.prt"), journal({record(0, 15, "", {"a"}), record(1, 16, "", {"b"}),
                                         record(2, 17, "", {"c"})}));
    Outcome result = run({"--events", path("events.txt"), path("scan.prt")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, u8"                     015  first a\n"
                          u8"                     016  second b\n"
                          u8"                     017  c\n");
}

// Arguments are UTF-8 on Linux: only the shortest form of a character is one.
TEST_F(Prtcat, ArgumentsThatAreNotUtf8AreRefused) {
    writeFile(path("scan.prt"), journal({record(0, 2, "", {"A"})}));
    // The first three are overlong forms of the letter A: C1 81 decodes to 1 * 64 + 1 = 0x41. The
    // journal holds a record with an A, so a lax decoder would find it and exit with 0. The others
    // are a lead byte that UTF-8 lacks, a lone continuation byte, a cut character, a surrogate and
    // a stray byte after a valid letter.
    for (const char* argument : {"\xC1\x81", "\xE0\x81\x81", "\xF0\x80\x81\x81", "\xF8\x80\x80\x80",
                                 "\x81", "\xD0", "\xED\xA0\x80", "A\x80"}) {
        Outcome result = run({"--match", argument, path("scan.prt")});
        EXPECT_EQ(result.exitCode, 2) << result.out;
        EXPECT_EQ(result.out, "");
    }
}

// An impossible date is no time stamp: the line is shown as it is, as any bad line.
TEST_F(Prtcat, AnImpossibleDateIsNotATimeStamp) {
    const char* const impossible[] = {"12:00:00 31.02.2003", "12:60:00 01.02.2003",
                                      "12:00:61 01.02.2003", "24:00:00 01.02.2003"};
    // The counterpart that must be accepted: second 60 is allowed, as in a leap second, while 61
    // in the list above is not.
    std::vector<std::string> lines = {record(1, 2, "23:59:60 31.12.2016", {"b"})};
    for (const char* stamp : impossible)
        lines.push_back(record(0, 2, stamp, {"a"}));
    writeFile(path("scan.prt"), journal(lines));
    Outcome result = run({"--format", "jsonl", path("scan.prt")});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* stamp : impossible) {
        // The whole line, stamp included, must come back under "raw", with its tabs written as \t
        // by JSON.
        EXPECT_NE(
            result.out.find("\"raw\":\"#00000\\tEvn=002\\tST=" + std::string(stamp) + "\\ta\"}"),
            std::string::npos)
            << stamp << "\n"
            << result.out;
    }
    EXPECT_NE(result.out.find("\"time\":\"2016-12-31T23:59:60\""), std::string::npos) << result.out;
}

// A line that differs from a record in a name's letter, or in a number beyond 32 bits, is no
// record either.
TEST_F(Prtcat, ALineThatOnlyLooksLikeARecordIsShownAsItIs) {
    // Each line breaks one rule: the name Evn, the name ST, the range of the sequence number and
    // the range of the type number. 2147483648 is one above the largest 32-bit value, which
    // WritesNumbersOfEveryWidth shows to be accepted.
    const std::vector<std::string> lines = {
        "#00001\tEvx=002\t\ta", "#00002\tEvn=002\tSX=12:00:00 01.02.2003\ta",
        "#99999999999\tEvn=002\t\ta", "#00003\tEvn=2147483648\t\ta"};
    writeFile(path("scan.prt"), journal(lines));
    Outcome result = run({path("scan.prt")});
    EXPECT_EQ(result.exitCode, 0);
    std::string expected;
    // Tabs are expected back as they are: text output escapes control codes but not the tab. Line
    // numbers count from 1.
    for (std::size_t i = 0; i < lines.size(); ++i)
        expected += "line " + std::to_string(i + 1) + ": not a record: " + lines[i] + "\n";
    EXPECT_EQ(result.out, expected);
}

// Text output is for a terminal: no C0 or C1 control from a journal or a table reaches it.
TEST_F(Prtcat, TextShowsEveryControlCodeEscaped) {
    // A table text can carry an escape sequence just as a field can, so one is put in each place a
    // control may come from: 0x1B in the table, 0x98 and 0x7F in the record.
    writeFile(path("events.txt"), "20\tClear\x1b[2J screen %s\r\n");
    writeFile(path("scan.prt"), journal({record(0, 20, "", {"a\x98z\x7f"})}));
    Outcome text = run({"--events", path("events.txt"), path("scan.prt")});
    EXPECT_EQ(text.out, "                     020  Clear\\x1b[2J screen a\\u0098z\\x7f\n");
    // The summary prints the template itself and not a finished message, so it has to be checked
    // on its own.
    Outcome summary = run({"--summary", "--events", path("events.txt"), path("scan.prt")});
    EXPECT_NE(summary.out.find("  020        1  Clear\\x1b[2J screen %s\n"), std::string::npos)
        << summary.out;
    EXPECT_EQ(summary.out.find('\x1b'), std::string::npos);
    // Data formats keep the character, escaped only as the format needs.
    Outcome jsonl = run({"--format", "jsonl", path("scan.prt")});
    EXPECT_NE(jsonl.out.find(asText(u8"\"fields\":[\"a\u0098z\x7f\"]")), std::string::npos)
        << jsonl.out;
}

// A lone CR in a field needs quotes in CSV as a line feed does: a reader may end a row there.
TEST_F(Prtcat, CsvQuotesALoneCarriageReturn) {
    // Type 201 has no text, so its message is the two fields joined by a tab. The message and the
    // first field contain the CR and get quotes; the field c stays bare. The tab alone would not
    // need quotes, as the CSV rows of EachFormatKeepsTheEdgesOfItsRules show.
    writeFile(path("J"), journal({record(0, 201, "", {"a\rb", "c"})}));
    fs::current_path(folder_);
    Outcome result = run({"--format", "csv", "J"});
    EXPECT_EQ(result.out, "file,line,sequence,event,time,message,fields\r\n"
                          "J,1,0,201,,\"a\rb\tc\",\"a\rb\",c\r\n");
    Outcome bom = run({"--format", "csv", "--bom", "J"});
    // --bom must add the three bytes of the mark in front and change nothing else.
    EXPECT_EQ(bom.out, "\xEF\xBB\xBF" + result.out);
}

// The bytes and numbers at the edges of each format's rules: a NUL and the last C0 control, a
// type number either side of 100 in the text's three columns, a type with more conversions
// than the record has fields, and a comma past the first sixteen bytes of a long field or at
// the start of one.
TEST_F(Prtcat, EachFormatKeepsTheEdgesOfItsRules) {
    // The NUL is added as a single char, because a string made from a literal would end there and
    // lose the b.
    const std::string controls = std::string("a\x01\x1f") + '\0' + "b";
    // The comma is at index 16, the first byte after a block of sixteen, with 23 more bytes behind
    // it. A search that looks only at the first block, or starts the next one a byte late, would
    // leave the field without its quotes.
    const std::string longField = std::string(16, 'x') + "," + std::string(23, 'y');
    const std::string leadingComma = "," + std::string(19, 'w');
    // Type 15 is written without fields although its text has one conversion. Its message keeps an
    // empty place between two blanks, and its rows end after the message column.
    writeFile(path("J"), journal({record(0, 201, "", {controls, "z"}), record(1, 99, "", {"x"}),
                                  record(2, 100, "", {"x"}), record(3, 15, "", {}),
                                  record(4, 201, "", {longField, leadingComma})}));
    fs::current_path(folder_);
    struct Case {
        const char* format;
        std::string expected;
    };
    // Only text and JSON escape the control codes. TSV and CSV pass them on as raw bytes, the NUL
    // included, so the expected texts are joined from std::string pieces.
    const Case cases[] = {
        {"text", "                     201  a\\x01\\x1f\\x00b\tz\n"
                 "                     099  x\n"
                 "                     100  x\n" +
                     asText(u8"                     015  Пользователь  вошел в систему\n") +
                     "                     201  " + longField + "\t" + leadingComma + "\n"},
        {"tsv", "file\tline\tsequence\tevent\ttime\tmessage\tfields\n"
                "J\t1\t0\t201\t\t" +
                    controls + "\\tz\t" + controls +
                    "\tz\n"
                    "J\t2\t1\t99\t\tx\tx\n"
                    "J\t3\t2\t100\t\tx\tx\n" +
                    asText(u8"J\t4\t3\t15\t\tПользователь  вошел в систему\n") +
                    "J\t5\t4\t201\t\t" + longField + "\\t" + leadingComma + "\t" + longField +
                    "\t" + leadingComma + "\n"},
        {"csv", "file,line,sequence,event,time,message,fields\r\n"
                "J,1,0,201,," +
                    controls + "\tz," + controls +
                    ",z\r\n"
                    "J,2,1,99,,x,x\r\n"
                    "J,3,2,100,,x,x\r\n" +
                    asText(u8"J,4,3,15,,Пользователь  вошел в систему\r\n") + "J,5,4,201,,\"" +
                    longField + "\t" + leadingComma + "\",\"" + longField + "\",\"" + leadingComma +
                    "\"\r\n"},
        {"jsonl",
         "{\"file\":\"J\",\"line\":1,\"sequence\":0,\"event\":201,\"time\":null,\"message\":"
         "\"a\\u0001\\u001f\\u0000b\\tz\",\"fields\":[\"a\\u0001\\u001f\\u0000b\",\"z\"]}\n"
         "{\"file\":\"J\",\"line\":2,\"sequence\":1,\"event\":99,\"time\":null,\"message\":\"x\","
         "\"fields\":[\"x\"]}\n"
         "{\"file\":\"J\",\"line\":3,\"sequence\":2,\"event\":100,\"time\":null,\"message\":\"x\","
         "\"fields\":[\"x\"]}\n" +
             asText(u8"{\"file\":\"J\",\"line\":4,\"sequence\":3,\"event\":15,\"time\":null,"
                    u8"\"message\":\"Пользователь  вошел в систему\",\"fields\":[]}\n") +
             "{\"file\":\"J\",\"line\":5,\"sequence\":4,\"event\":201,\"time\":null,\"message\":"
             "\"" +
             longField + "\\t" + leadingComma + "\",\"fields\":[\"" + longField + "\",\"" +
             leadingComma + "\"]}\n"},
    };
    for (const Case& c : cases) {
        Outcome result = run({"--events", "events.txt", "--format", c.format, "J"});
        EXPECT_EQ(result.exitCode, 0) << c.format << result.err;
        EXPECT_EQ(result.out, c.expected) << c.format;
    }
}

// Names come in the system's code, which on Linux need not be UTF-8: every format still
// writes valid UTF-8, showing a stray byte where it has a way to.
TEST_F(Prtcat, FileNamesThatAreNotUtf8StayValidOutput) {
    // 0xFF can occur nowhere in UTF-8, yet Linux allows it in a file name.
    const std::string name = asText(u8"Журнал") + "\xFF";
    writeFile(path(name), journal({record(0, 2, "", {"x"})}));
    // Text output puts the file's name before each record only when there are several files, so an
    // empty second file is enough to make it appear.
    writeFile(path("other"), "");
    fs::current_path(folder_);
    struct Case {
        const char* format;
        std::string prefix;
    };
    // Text and TSV have a notation for a stray byte and show \xff. CSV and JSON put U+FFFD in its
    // place, so two names that differ only in such bytes would look alike there.
    const Case cases[] = {
        {"text", asText(u8"Журнал") + "\\xff: "},
        {"tsv", asText(u8"Журнал") + "\\xff\t1\t"},
        {"csv", asText(u8"Журнал\uFFFD,1,")},
        {"jsonl", asText(u8"{\"file\":\"Журнал\uFFFD\",\"line\":1,")},
    };
    for (const Case& c : cases) {
        Outcome result = run({"--format", c.format, name, "other"});
        EXPECT_NE(result.out.find(c.prefix), std::string::npos) << c.format << "\n" << result.out;
    }
}

// Only well-formed UTF-8 in a name is UTF-8: an overlong form, a surrogate, a code point past
// U+10FFFF, a lead byte from F5 or a cut character shows each of its bytes escaped, while a
// character of every length stays as it is.
TEST_F(Prtcat, NamesShowOnlyWellFormedUtf8AsItIs) {
    writeFile(path("other"), "");
    fs::current_path(folder_);
    struct Case {
        std::string bytes;
        std::string shown;
    };
    // The accepted names sit on the edges of each length: U+0080 and U+07FF in two bytes, U+0800,
    // U+D7FF and U+E000 in three, U+10000 and U+10FFFF in four. The refused ones lie just beyond:
    // F4 90 80 80 would be 0x110000, and ED A0 80 and ED BF BF are the first and last surrogate.
    const Case cases[] = {
        {"\xC1\x81", "\\xc1\\x81"},
        {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
        {"\xF0\x80\x80\xAF", "\\xf0\\x80\\x80\\xaf"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"\xED\xBF\xBF", "\\xed\\xbf\\xbf"},
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xF5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
        {"\xE2\x82", "\\xe2\\x82"},
        {"\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        const std::string name = "n" + c.bytes;
        writeFile(path(name), journal({record(0, 2, "", {"x"})}));
        Outcome result = run({"--format", "tsv", name, "other"});
        // The line feed in front ties the match to the start of a row, and the tab behind it to
        // the whole name, so extra or missing bytes are noticed.
        EXPECT_NE(result.out.find("\nn" + c.shown + "\t1\t"), std::string::npos) << result.out;
        fs::remove(path(name));
    }
}

// An end record closes the start of its own machine and user, and the rolled-back ones inside
// it; a first record of one program does not end the transactions of another.
TEST_F(Prtcat, TransactionsEndWithTheirOwnStart) {
    // Sequence 8 ends the transaction opened by 7 and with it the one of SRV02 that 3 opened
    // inside and never ended. Sequence 9 therefore belongs to nobody. Sequence 10 opens a new one,
    // and the type 1 record after it does not close it, because the journal has shown starts of
    // two programs: 11 is still inside.
    writeFile(
        path("shared.prt"),
        journal({record(7, 3, "", {"Начало", "SRV01", "scan.exe", "Иванов"}),
                 record(3, 3, "", {"Начало", "SRV02", "index.exe", "Петрова"}),
                 record(4, 2, "", {"rolled back"}),
                 record(8, 3, "", {"Завершение", "SRV01", "scan.exe", "Иванов"}),
                 record(9, 2, "", {"after both"}),
                 record(10, 3, "", {"Начало", "SRV01", "scan.exe", "Иванов"}),
                 record(0, 1, "", {"another program begins"}), record(11, 2, "", {"still inside"}),
                 record(0, 3, "", {"Начало", "SRV01", "scan.exe", "Сидоров"}),
                 record(1, 2, "", {"new run of scan.exe"})}));
    struct Case {
        const char* user;
        std::vector<std::string> expected;
    };
    // The last user's list shows that a start without an end in between takes over as the
    // innermost owner: his records 0 and 1 are no longer counted for the user of sequence 10.
    const Case cases[] = {
        {u8"Иванов", {"7", "8", "10", "0", "11"}},
        {u8"Петрова", {"3", "4"}},
        {u8"Сидоров", {"0", "1"}},
    };
    for (const Case& c : cases) {
        Outcome result = run({"--format", "tsv", "--user", c.user, path("shared.prt")});
        EXPECT_EQ(sequences(result.out), c.expected) << c.user;
    }
    // In a journal of one program, its new run ends what the last run left open.
    writeFile(path("local.prt"),
              journal({record(0, 3, "", {"Начало", "SRV01", "scan.exe", "Иванов"}),
                       record(1, 2, "", {"inside"}), record(0, 1, "", {"next run"}),
                       record(1, 2, "", {"outside"})}));
    Outcome local = run({"--format", "tsv", "--user", asText(u8"Иванов"), path("local.prt")});
    // Sequences 0 and 1 occur twice in this journal. The list holds each once, so the type 1
    // record and the record after it are both outside the transaction.
    EXPECT_EQ(sequences(local.out), (std::vector<std::string>{"0", "1"}));
}

// Many files: read one at a time, each with a small buffer, also when merged.
TEST_F(Prtcat, ManyFilesAreAllReadInLittleMemory) {
    std::vector<std::string> arguments = {"--format", "tsv"};
    for (int i = 0; i < 300; ++i) {
        std::string name = path("f" + std::to_string(i) + ".prt");
        writeFile(name, journal({record(i, 2, "", {"x"})}));
        arguments.push_back(name);
    }
    for (bool merge : {false, true}) {
        // With 40 descriptors allowed, 300 files can only be read if each is closed before many
        // more are opened. The limit is set in the shell, so it does not touch the test program.
        std::string command = "ulimit -n 40; exec " + std::string(PRTCAT_PATH);
        if (merge)
            command += " --merge";
        // With --merge all files are open at once: more descriptors are needed.
        if (merge)
            command = "ulimit -n 400; exec " + command.substr(command.find(PRTCAT_PATH));
        for (const std::string& argument : arguments)
            command += " " + quoted(argument);
        command += " >" + quoted(path("stdout")) + " 2>" + quoted(path("stderr"));
        // fork and wait4 are used rather than std::system because wait4 also returns the resource
        // use of this one child. The exec in the command turns the shell into prtcat, so the child
        // that is waited for is prtcat itself.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // If the shell cannot be started, the child must end here. Going on would run the rest
            // of the tests a second time in a copy of the test program; _exit also skips the
            // copy's exit handlers and buffers.
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        ASSERT_EQ(wait4(child, &status, 0, &usage), child);
        EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(path("stderr"));
        EXPECT_EQ(sequences(readFile(path("stdout"))).size(), 300u) << merge;
        // Linux counts ru_maxrss in kilobytes, so the limit is 64 MB for all 300 files together.
        EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "kB with merge " << merge;
    }
}

// A writer that waits: each record is shown as it comes, not when the pipe is closed.
TEST_F(Prtcat, RecordsFromAPipeShowAsTheyCome) {
    // No file is named, so prtcat reads its standard input, here the pipe that send writes to.
    Follower follower({"--format", "jsonl"}, path("errors"), true);
    follower.send(std32::diskBytes(record(0, 2, "", {"first"})));
    EXPECT_NE(follower.outputWhenItHolds("\"first\"]}\n").find("\"first\"]}\n"), std::string::npos);
    // The last piece has no line ending. prtcat can judge it only at the end of the input, so it
    // is looked for after closeInput.
    follower.send(std32::diskBytes(record(1, 2, "", {"second"})) + "unfinished");
    EXPECT_NE(follower.outputWhenItHolds("\"second\"]}\n").find("\"second\"]}\n"),
              std::string::npos);
    follower.closeInput();
    EXPECT_EQ(follower.exitStatus(), 0);
    EXPECT_NE(follower.outputWhenItHolds("\"raw\":\"unfinished\"").find("\"raw\":\"unfinished\""),
              std::string::npos);

    // Standard input cannot grow once it is at its end: --follow ends there.
    Follower following({"--follow", "--format", "jsonl"}, path("errors"), true);
    // One record and then the end. With --follow the exit status shows that prtcat does not wait
    // for a pipe that can bring nothing more.
    following.send(std32::diskBytes(record(0, 2, "", {"only"})));
    following.closeInput();
    EXPECT_EQ(following.exitStatus(), 0);
    EXPECT_NE(following.outputWhenItHolds("\"only\"").find("\"only\""), std::string::npos);
    Outcome fromFile = run({"--follow", "-"}, std32::diskBytes(record(0, 2, "", {"file"})));
    EXPECT_EQ(fromFile.exitCode, 0);
    EXPECT_NE(fromFile.out.find("file"), std::string::npos);
}

// A named pipe is read as a pipe: each record is shown as it comes, and --follow ends with its
// writer rather than waiting for the pipe to grow.
TEST_F(Prtcat, ANamedPipeIsReadAsAPipe) {
    const std::string fifo = path("journal.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened for writing once prtcat has it open for reading, so that the open cannot wait
    // forever.
    auto openWriter = [&fifo] {
        int writer = -1;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Opening a pipe for writing with O_NONBLOCK fails as long as nobody has it open for
        // reading. The loop therefore also waits until prtcat has started, and gives up at the
        // deadline with a negative result.
        while ((writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return writer;
    };
    {
        // The first reader lives in a block of its own: it is gone before the second one opens the
        // same pipe, so the next openWriter cannot meet the wrong reader.
        Follower reader({"--format", "jsonl", fifo}, path("errors"));
        int writer = openWriter();
        ASSERT_GE(writer, 0) << std::strerror(errno);
        append(writer, std32::diskBytes(record(0, 2, "", {"first"})));
        EXPECT_NE(reader.outputWhenItHolds("\"first\"]}\n").find("\"first\"]}\n"),
                  std::string::npos);
        // The writer must be closed before exitStatus, since the end of the pipe is what makes
        // prtcat stop.
        close(writer);
        EXPECT_EQ(reader.exitStatus(), 0);
    }
    Follower follower({"--follow", "--format", "jsonl", fifo}, path("errors"));
    int writer = openWriter();
    ASSERT_GE(writer, 0) << std::strerror(errno);
    append(writer, std32::diskBytes(record(0, 2, "", {"followed"})));
    close(writer);
    EXPECT_EQ(follower.exitStatus(), 0);
    EXPECT_NE(follower.outputWhenItHolds("\"followed\"").find("\"followed\""), std::string::npos);
    // The second follower emptied the file when it started, so this speaks of the run with
    // --follow only.
    EXPECT_EQ(readFile(path("errors")), "");
}

// A reader that has gone away ends prtcat, also where the signal for it is ignored.
TEST_F(Prtcat, AClosedOutputPipeEndsTheRunWithItsReason) {
    const std::string written = std32::diskBytes(record(0, 2, "", {"endless"}));
    // Cut before its line ending, because yes adds a line feed of its own to each copy.
    const std::string line = written.substr(0, written.find('\r'));
    // An ignored signal stays ignored in the programs started from the subshell, so prtcat sees
    // EPIPE from its write instead of being killed. head leaves after ten bytes while yes goes on
    // for ever, and timeout ends a prtcat that does not notice. The status goes through a file
    // because the pipeline as a whole reports the status of head.
    std::string command = "(trap '' PIPE; yes " + quoted(line) + " | timeout 30 " + PRTCAT_PATH +
                          " 2>" + quoted(path("stderr")) + "; echo $? >" + quoted(path("status")) +
                          ") | head -c 10 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(path("status")), "2\n");
    EXPECT_EQ(readFile(path("stderr")),
              "prtcat: cannot write the output: " + std::string(std::strerror(EPIPE)) + "\n");
}

TEST_F(Prtcat, FollowingNothingThatOpensEnds) {
    // Should prtcat wait for the missing file to appear, timeout stops it after 30 seconds with a
    // status of its own, and the check for 2 fails instead of the test hanging.
    std::string command = "timeout 30 " + std::string(PRTCAT_PATH) + " --follow " +
                          quoted(path("missing.prt")) + " 2>" + quoted(path("stderr"));
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(readFile(path("stderr")).find("cannot open"), std::string::npos);
}

// Copy and truncate: the file is read again from its start, and that is said.
TEST_F(Prtcat, FollowReadsATruncatedFileFromItsStart) {
    writeFile(path("all.prt"), journal({record(0, 2, "", {"a long record before the cut"})}));
    Follower follower({"--follow", "--format", "jsonl", path("all.prt")}, path("errors"));
    // The old record must have been read before the file is cut. A follower that had read nothing
    // yet would see only the new content and no truncation.
    follower.outputWhenItHolds("before the cut");
    // Written in place and shorter than before: the file is now smaller than the follower's read
    // position, which is what gives the truncation away.
    writeFile(path("all.prt"), journal({record(1, 2, "", {"after"})}));
    std::string output = follower.outputWhenItHolds("\"after\"]}\n");
    EXPECT_NE(output.find("\"line\":1,\"sequence\":1"), std::string::npos) << output;
    EXPECT_EQ(readFile(path("errors")), "prtcat: " + path("all.prt") + ": file truncated\n");
}

// --follow=name follows the name across a rename-and-create rotation and a delete.
TEST_F(Prtcat, FollowByNameFollowsANewFileUnderTheName) {
    writeFile(path("all.prt"), journal({record(0, 2, "", {"old"})}));
    Follower follower({"--follow=name", "--format", "jsonl", path("all.prt")}, path("errors"));
    follower.outputWhenItHolds("\"old\"");
    // The old file lives on under its new name, so a follower that only kept its descriptor would
    // never see the file created next.
    fs::rename(path("all.prt"), path("all.prt.1"));
    writeFile(path("all.prt"), journal({record(0, 2, "", {"rotated"})}));
    EXPECT_NE(follower.outputWhenItHolds("\"rotated\"").find("\"rotated\""), std::string::npos);
    fs::remove(path("all.prt"));
    // Leaves the name without a file for a while, so that the follower can come upon the gap
    // before the file is back.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    writeFile(path("all.prt"), journal({record(0, 2, "", {"back"})}));
    EXPECT_NE(follower.outputWhenItHolds("\"back\"").find("\"back\""), std::string::npos);
}

TEST_F(Prtcat, LinesShowsTheLastRecordsOfEachFile) {
    std::vector<std::string> lines;
    for (int i = 0; i < 15; ++i)
        lines.push_back(record(i, 2, "", {"r" + std::to_string(i)}));
    // Goes in before r13, so the file ends with r12, the damaged line, r13 and r14.
    lines.insert(lines.begin() + 13, "not a record");
    writeFile(path("a.prt"), journal(lines));
    writeFile(path("b.prt"), journal({record(0, 2, "", {"b0"})}));
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> expected;
    };
    // The damaged line counts as one of the last lines: -n 3 gives it with 13 and 14, and -n 10
    // reaches back only to 6. The count holds for each file, so the single record of b.prt is
    // added each time. With --merge it holds for the merged output as a whole: two lines in all,
    // 14 and 0.
    const Case cases[] = {
        {{"-n", "3"}, {"bad", "13", "14", "0"}},
        {{"--lines=2", "--event", "2"}, {"13", "14", "0"}},
        {{"--lines", "0"}, {}},
        {{"-n", "10"}, {"6", "7", "8", "9", "10", "11", "12", "bad", "13", "14", "0"}},
        {{"-n", "2", "--merge"}, {"14", "0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--format", "tsv"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(path("a.prt"));
        arguments.push_back(path("b.prt"));
        EXPECT_EQ(sequences(run(arguments).out), c.expected) << c.options[0];
    }
    // --follow starts with the last ten, as tail -f.
    Follower follower({"--follow", "--format", "tsv", path("a.prt")});
    std::string shown = follower.outputWhenItHolds("r14");
    // Only the first row is looked at, because the text r14 can be found before the end of its own
    // row has come.
    EXPECT_EQ(sequences(shown).front(), "6") << shown;
}

// Gives a local time in the form of the journal's stamps; a negative number of seconds gives a
// time in the future. The time of day takes eight characters and a blank, so substr(9) leaves the
// date alone.
std::string stampAgo(int seconds) {
    std::time_t when = std::time(nullptr) - seconds;
    char text[32];
    std::strftime(text, sizeof text, "%H:%M:%S %d.%m.%Y", std::localtime(&when));
    return text;
}

TEST_F(Prtcat, TimesRelativeToNow) {
    // The records lie far from the limits asked for, the nearest by ten minutes, so the time
    // between writing the journal and running prtcat does not matter. The record an hour ahead
    // shows that --since alone sets no upper limit.
    writeFile(path("scan.prt"), journal({record(0, 2, stampAgo(3 * 86400), {"days ago"}),
                                         record(1, 2, stampAgo(3 * 3600), {"hours ago"}),
                                         record(2, 2, stampAgo(20 * 60), {"minutes ago"}),
                                         record(3, 2, stampAgo(-3600), {"in an hour"})}));
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"--since", "-2h"}, {"2", "3"}},
        {{"--since", "-30min", "--until", "now"}, {"2"}},
        {{"--since", "-7d", "--until", "-1h"}, {"0", "1"}},
        {{"--until", "-2d"}, {"0"}},
        {{"--since", "now"}, {"3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--format", "tsv"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(path("scan.prt"));
        EXPECT_EQ(sequences(run(arguments).out), c.expected) << c.options[1];
    }
    std::string today = stampAgo(0).substr(9), yesterday = stampAgo(86400).substr(9);
    // The two records are one second apart, on either side of midnight. today as a --since limit
    // starts at 00:00:00 and drops the first; as an --until limit it covers the day, so the second
    // is kept.
    writeFile(path("days.prt"), journal({record(0, 2, "23:59:59 " + yesterday, {"a"}),
                                         record(1, 2, "00:00:00 " + today, {"b"})}));
    EXPECT_EQ(sequences(run({"--format", "tsv", "--since", "today", path("days.prt")}).out),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(sequences(run({"--format", "tsv", "--since", "yesterday", "--until", "today",
                             path("days.prt")})
                            .out),
              (std::vector<std::string>{"0", "1"}));
}

TEST_F(Prtcat, GrepTakesExtendedExpressionsOverMessageAndFields) {
    writeFile(
        path("scan.prt"),
        journal({record(0, 15, "", {"Oper1"}), record(1, 15, "", {"ИВАНОВ"}),
                 record(2, 2, "", {"disk 90%", "Ёлка"}), record(3, 16, "", {"отчёт", "12"})}));
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> expected;
    };
    // The expression is tried on the message and on each field by itself: "^ёлка$" matches the
    // second field of record 2 alone. "90%" has no blank before the percent sign, so record 2 does
    // not match "[0-9]+ (стр|%)" and --invert keeps it. The last expression is not valid: one that
    // merely matched nothing would show all four records under --invert, but no row comes.
    const Case cases[] = {
        {{"--grep", "oper[0-9]"}, {}},
        {{"--grep", "oper[0-9]", "-i"}, {"0"}},
        {{"--grep", asText(u8"иванов"), "--ignore-case"}, {"1"}},
        {{"--grep", asText(u8"^ёлка$"), "-i"}, {"2"}},
        {{"--grep", asText(u8"вошел")}, {"0", "1"}},
        {{"--grep", asText(u8"[0-9]+ (стр|%)"), "--invert"}, {"0", "1", "2"}},
        {{"--grep", asText(u8"^Документ \"о.чёт\"")}, {"3"}},
        {{"--grep", "a|b|(", "--invert"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"--events", path("events.txt"), "--format", "tsv"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(path("scan.prt"));
        Outcome result = run(arguments);
        EXPECT_EQ(sequences(result.out), c.expected) << c.options[1] << result.err;
    }
}

// -i takes every capital of the journal's code page for its small letter and no other.
TEST_F(Prtcat, IgnoringCaseKnowsEveryCapitalOfTheCodePage) {
    struct Letter {
        const char* capital; // UTF-8, for the argument
        const char* small;   // the journal's code
    };
    const Letter letters[] = {
        {u8"A", "a"}, {u8"Z", "z"}, {u8"А", "а"}, {u8"Я", "я"}, {u8"Ё", "ё"},
        {u8"Ђ", "ђ"}, {u8"Ѓ", "ѓ"}, {u8"Љ", "љ"}, {u8"Њ", "њ"}, {u8"Ќ", "ќ"},
        {u8"Ћ", "ћ"}, {u8"Џ", "џ"}, {u8"Ў", "ў"}, {u8"Ј", "ј"}, {u8"Ґ", "ґ"},
        {u8"Є", "є"}, {u8"Ї", "ї"}, {u8"І", "і"}, {u8"Ѕ", "ѕ"},
    };
    std::vector<std::string> lines;
    // The index of a letter becomes the sequence number of its record, which the check below
    // relies on.
    for (const Letter& letter : letters)
        lines.push_back(record(static_cast<int>(lines.size()), 2, "", {letter.small}));
    writeFile(path("scan.prt"), journal(lines));
    // The expression is tied to both ends of a field that holds a single letter. A capital folded
    // to the wrong letter would give another number, and one folded to several would give more
    // than one.
    for (std::size_t i = 0; i < std::size(letters); ++i) {
        Outcome result = run({"--format", "tsv", "-i", "--grep",
                              "^" + asText(letters[i].capital) + "$", path("scan.prt")});
        EXPECT_EQ(sequences(result.out), (std::vector<std::string>{std::to_string(i)}))
            << letters[i].capital << result.err;
    }
}

// Numbers are written two digits a step: every width, and a negative sequence.
TEST_F(Prtcat, WritesNumbersOfEveryWidth) {
    std::vector<std::string> lines;
    const std::vector<std::string> expected = {"-5",      "0",        "9",         "10",
                                               "99",      "100",      "12345",     "123456",
                                               "9999999", "10000000", "123456789", "2147483647"};
    // Calls recordLine itself, since the sequence is the only part that matters; -5 shows that the
    // sign survives the way to the journal and back.
    for (const std::string& sequence : expected)
        lines.push_back(std32::recordLine(std::stoi(sequence), 2, "", "\tx"));
    writeFile(path("scan.prt"), journal(lines));
    EXPECT_EQ(sequences(run({"--format", "tsv", path("scan.prt")}).out), expected);
    // The largest type number that fits 32 bits has to come out with all its digits, not cut to
    // the usual three columns.
    writeFile(path("event.prt"), journal({std32::recordLine(1, 2147483647, "", "\tx")}));
    EXPECT_NE(run({"--format", "jsonl", path("event.prt")}).out.find("\"event\":2147483647,"),
              std::string::npos);
    // The year is written as two pairs of digits.
    writeFile(path("years.prt"), journal({record(0, 201, "00:00:00 01.01.1999", {}),
                                          record(1, 201, "23:59:59 31.12.0009", {})}));
    // Years are filled up to four digits, so 0009 keeps its zeros. The records have neither a text
    // nor fields, so each line ends after the two blanks behind the type number.
    EXPECT_EQ(run({"--format", "text", path("years.prt")}).out, "1999-01-01 00:00:00  201  \n"
                                                                "0009-12-31 23:59:59  201  \n");
}

// A record that takes more than the output's block, in any format, comes out whole.
TEST_F(Prtcat, ARecordLargerThanTheOutputBlockIsWrittenWhole) {
    // The quote in the middle has to be doubled in CSV, so the long text cannot simply be copied
    // in one piece. It also appears twice, as message and as field, which makes the row more than
    // 1.2 million bytes long.
    const std::string field = std::string(300000, 'x') + "\"" + std::string(300000, 'y');
    // The short record comes first so that the block already holds some output when the long one
    // arrives; the order must be kept.
    writeFile(path("J"), journal({record(0, 201, "", {"a"}), record(1, 201, "", {field})}));
    fs::current_path(folder_);
    Outcome result = run({"--format", "csv", "J"});
    const std::string quoted = std::string(300000, 'x') + "\"\"" + std::string(300000, 'y');
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // EXPECT_TRUE with the size as its message, because EXPECT_EQ would print both texts of over a
    // million bytes on a failure.
    EXPECT_TRUE(result.out == "file,line,sequence,event,time,message,fields\r\n"
                              "J,1,0,201,,a,a\r\n"
                              "J,2,1,201,,\"" +
                                  quoted + "\",\"" + quoted + "\"\r\n")
        << result.out.size() << " bytes";
}

} // namespace
