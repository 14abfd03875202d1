// prtcat.exe on journals that std32.dll wrote: a host program of the suite writes records
// through the DLL with a table file of Cyrillic texts, and prtcat reads the journal it
// leaves. This file is compiled with the journal's code: plain literals are code page 1251,
// u8 literals are the UTF-8 that prtcat prints.
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <string>

namespace {

// The output with every ISO 8601 time put as <time>: the DLL stamps records with the clock.
std::string withoutTimes(const std::string& output) {
    // Accepts a space or a T between date and time, because the text format prints the first and
    // JSON lines the second.
    static const std::regex time("\\d{4}-\\d\\d-\\d\\d[T ]\\d\\d:\\d\\d:\\d\\d");
    return std::regex_replace(output, time, "<time>");
}

// Each test gets a fresh suite folder with a journal of six records, numbered 0 to 5: start, 15,
// 16, 2, end and 15 again.
class PrtcatOnDllJournal : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeFile(suite_.config() + "\\events.txt", "15\tПользователь %s вошел в систему\r\n"
                                                          "16\tДокумент %s напечатан (%s)\r\n");
        // Both files must be in place before the host program runs, since the ini file is what
        // points to the event table.
        test::writeFile(suite_.config() + "\\protocol.ini",
                        "[Options]\r\nEvnTablePath=" + suite_.config() + "\\events.txt\r\n");
        // The list is a chain of verbs, each followed by its own arguments: "sysprt2" takes three,
        // here type 16 and two texts. The last "sysprt" comes after "end", so the guest record
        // lies outside the transaction.
        test::ProcessResult written =
            suite_.run({"load",    "start", "oper1",      "scan.exe", "sysprt", "15",    "oper1",
                        "sysprt2", "16",    "report.tif", "A4",       "sysprt", "2",     "ping",
                        "end",     "oper1", "scan.exe",   "sysprt",   "15",     "guest", "unload"});
        // Without the journal the tests have nothing to read, so a failed host run stops the test
        // here.
        ASSERT_EQ(written.exitCode, 0u) << written.output;
    }

    std::string journal() const { return suite_.program() + "\\tmp\\scan.prt"; }

    // Passes the same table that the DLL used, so that the templates which wrote the fields also
    // render them. Callers quote the paths in their own arguments.
    test::ProcessResult prtcat(const std::string& arguments) const {
        return test::runProcess("\"" + test::binaryFolder() + "\\prtcat.exe\" --events \"" +
                                suite_.config() + "\\events.txt\" " + arguments);
    }

    test::SuiteFolder suite_;
};

TEST_F(PrtcatOnDllJournal, RendersTheRecordsWithTheTableTexts) {
    test::ProcessResult result = prtcat("\"" + journal() + "\"");
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    // The start and end records carry the name of the machine that runs the test, so the expected
    // text is built around it.
    std::string machine = test::computerName();
    EXPECT_EQ(withoutTimes(result.output),
              std::string(u8"<time>  003  Начало транзакции:\tмашина-") + machine +
                  u8"\tпроцесс-scan.exe\tпользователь-oper1\n"
                  u8"<time>  015  Пользователь oper1 вошел в систему\n"
                  u8"<time>  016  Документ report.tif напечатан (A4)\n"
                  u8"                     002  Сообщение системного таймера:\tping\n"
                  u8"<time>  003  Завершение транзакции:\tмашина-" +
                  machine +
                  u8"\tпроцесс-scan.exe\tпользователь-oper1\n"
                  u8"<time>  015  Пользователь guest вошел в систему\n");
}

TEST_F(PrtcatOnDllJournal, ExportsJsonLinesAndFiltersByTheTransactionsUser) {
    // The guest record is also of type 15 but was written after the transaction ended, so the user
    // filter drops it and two lines remain.
    test::ProcessResult result =
        prtcat("--format jsonl --user oper1 --event 15,16 \"" + journal() + "\"");
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    // JSON escapes a backslash as two. The pattern matches one backslash and the replacement, in
    // which a backslash has no special meaning, puts two.
    std::string file = "\"" + std::regex_replace(journal(), std::regex("\\\\"), "\\\\") + "\"";
    EXPECT_EQ(
        withoutTimes(result.output),
        "{\"file\":" + file +
            ",\"line\":2,\"sequence\":1,\"event\":15,\"time\":\"<time>\",\"message\":\"" +
            u8"Пользователь oper1 вошел в систему" +
            "\",\"fields\":[\"oper1\"]}\n"
            "{\"file\":" +
            file + ",\"line\":3,\"sequence\":2,\"event\":16,\"time\":\"<time>\",\"message\":\"" +
            u8"Документ report.tif напечатан (A4)" + "\",\"fields\":[\"report.tif\",\"A4\"]}\n");
}

TEST_F(PrtcatOnDllJournal, ReportsALineThatIsNotARecordAndAFileItCannotRead) {
    std::string torn = test::readFile(journal());
    test::writeFile(journal(), torn + "#00009\tEvn=0");
    test::ProcessResult shown = prtcat("--format tsv --event 2 \"" + journal() + "\"");
    EXPECT_EQ(shown.exitCode, 0u) << shown.output;
    // TSV writes a backslash of the path as two.
    std::string file = std::regex_replace(journal(), std::regex("\\\\"), "\\\\");
    EXPECT_EQ(shown.output, "file\tline\tsequence\tevent\ttime\tmessage\tfields\n" + file +
                                "\t4\t3\t2\t\t" + u8"Сообщение системного таймера:" +
                                "\\tping\tping\n" + file + "\t7\t\t\t\t#00009\\tEvn=0\n");

    // The same torn line that left the exit code at 0 above makes it 1 with --strict.
    test::ProcessResult strict = prtcat("--strict \"" + journal() + "\"");
    EXPECT_EQ(strict.exitCode, 1u);
    EXPECT_NE(strict.output.find("prtcat: " + journal() + ":7: not a record"), std::string::npos)
        << strict.output;

    test::ProcessResult missing = prtcat("\"" + suite_.root() + "\\none.prt\"");
    EXPECT_EQ(missing.exitCode, 2u);
    // The reason after the last colon is left out of the comparison.
    EXPECT_NE(missing.output.find("prtcat: cannot open " + suite_.root() + "\\none.prt: "),
              std::string::npos)
        << missing.output;
}

// A parameter's line break reaches the journal as a blank: prtcat reads the record whole, even
// with --strict.
TEST_F(PrtcatOnDllJournal, ARecordWithALineBreakInAParameterIsOneRecord) {
    test::ProcessResult written =
        suite_.run({"load", "sysprtx", "2", "one\\r\\ntwo\\tthree", "unload"});
    ASSERT_EQ(written.exitCode, 0u) << written.output;
    test::ProcessResult result = prtcat("--strict --format tsv --event 2 \"" + journal() + "\"");
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    std::string file = std::regex_replace(journal(), std::regex("\\\\"), "\\\\");
    EXPECT_EQ(result.output,
              "file\tline\tsequence\tevent\ttime\tmessage\tfields\n" + file + "\t4\t3\t2\t\t" +
                  u8"Сообщение системного таймера:" + "\\tping\tping\n" + file + "\t7\t0\t2\t\t" +
                  u8"Сообщение системного таймера:" + "\\tone  two three\tone  two three\n");
}

// long has 32 bits on Windows: a number beyond them is refused as in the native build.
TEST_F(PrtcatOnDllJournal, RefusesAnEventNumberBeyond32Bits) {
    for (const char* number : {"99999999999", "2147483648", "18446744073709551617"}) {
        test::ProcessResult result =
            prtcat(std::string("--event ") + number + " \"" + journal() + "\"");
        EXPECT_EQ(result.exitCode, 2u) << number;
        EXPECT_NE(result.output.find(std::string("prtcat: option --event: cannot use \"") + number +
                                     "\""),
                  std::string::npos)
            << result.output;
    }
}

// The run-time's local time has no year before 1970: a relative time that reaches back past it
// is refused, not read from a time that does not exist.
TEST_F(PrtcatOnDllJournal, RefusesARelativeTimeBefore1970) {
    test::ProcessResult result = prtcat("--since -30000d \"" + journal() + "\"");
    EXPECT_EQ(result.exitCode, 2u) << result.output;
    EXPECT_NE(result.output.find("prtcat: option --since: cannot use \"-30000d\""),
              std::string::npos)
        << result.output;
}

// A file name comes in the ANSI code page and is shown in UTF-8 like the records.
TEST_F(PrtcatOnDllJournal, ShowsAFileNameOfTheRussianCodePageInUtf8) {
    if (GetACP() != 1251)
        GTEST_SKIP() << "needs the Russian ANSI code page 1251, the system has " << GetACP();
    std::string named = suite_.program() + "\\tmp\\Журнал.prt";
    test::writeFile(named, test::readFile(journal()));
    test::ProcessResult result = prtcat("--format jsonl --event 15 \"" + named + "\"");
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    std::string shown = std::regex_replace(suite_.program(), std::regex("\\\\"), "\\\\");
    EXPECT_EQ(
        result.output.rfind("{\"file\":\"" + shown + u8"\\\\tmp\\\\Журнал.prt\",\"line\":2,", 0),
        0u)
        << result.output;
}

} // namespace
