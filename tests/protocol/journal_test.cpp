// The journal as a program of the suite sees it: host processes in a fresh suite folder write
// records, the tests read the journal files they leave.
#include "std32.h"
#include "support/ansi_names.h"
#include "support/msvcrt_format.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// "Начало" and "Завершение" in code page 1251.
const std::string kStartWord = "\xcd\xe0\xf7\xe0\xeb\xee";
const std::string kEndWord = "\xc7\xe0\xe2\xe5\xf0\xf8\xe5\xed\xe8\xe5";

// The lines of a journal file; every line must end with CR LF.
std::vector<std::string> linesOf(const std::string& path) {
    // An empty file gives no lines and passes the check below. A last line without CR LF is left
    // out of the result and fails it.
    std::string content = test::readFile(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(content.substr(start, end - start));
    EXPECT_EQ(start, content.size()) << "unfinished line in " << path;
    return lines;
}

// The time differs from run to run, so a fixed text takes its place. Records of types without a
// stamp have an empty field there and pass through unchanged.
std::vector<std::string> withoutStamps(std::vector<std::string> lines) {
    static const std::regex stamp("\tST=\\d\\d:\\d\\d:\\d\\d \\d\\d\\.\\d\\d\\.\\d{4}\t");
    for (std::string& line : lines)
        line = std::regex_replace(line, stamp, "\tST=<stamp>\t");
    return lines;
}

// Each test gets its own suite folder, and what passes between test and host lies in it: options
// go into protocol.ini, a host process carries out a list of verbs, and the journals it wrote are
// read back.
class Journal : public ::testing::Test {
  protected:
    void setOptions(const std::string& options) {
        test::writeFile(suite_.config() + "\\protocol.ini", "[Options]\r\n" + options);
    }
    // The name comes from the host program scan.exe, so hosts run in the same folder share this
    // file.
    std::string localJournal() const { return suite_.program() + "\\tmp\\scan.prt"; }
    std::vector<std::string> localLines() const { return withoutStamps(linesOf(localJournal())); }
    // Runs one host process with the verbs in order. Its output holds result lines that valueOf
    // picks by name and, for repeated verbs, by occurrence counted from 1. A bad exit code is
    // reported with that output, and the test goes on.
    test::ProcessResult run(const std::vector<std::string>& verbs) const {
        test::ProcessResult result = suite_.run(verbs);
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        return result;
    }

    test::SuiteFolder suite_;
};

TEST_F(Journal, RecordsAreNumberedFromZeroAndLaidOutByTheirType) {
    run({"load",   "sysprt", "2",        "ping",       "start", "oper1",     "scan.exe",
         "sysprt", "7",      "reserved", "sysprtlist", "2",     "passed on", "sysprt4",
         "10",     "a",      "b",        "c",          "d",     "unload"});
    // Type 7 is reserved: it prints nothing and uses up no number, so "passed on" follows as
    // #00002. The start verb is given user, then program, while the record has program before
    // user. Type 2 has no stamp, hence the two tabs in a row.
    std::vector<std::string> expected = {
        "#00000\tEvn=002\t\tping",
        "#00001\tEvn=003\tST=<stamp>\t" + kStartWord + "\t" + test::computerName() +
            "\tscan.exe\toper1",
        "#00002\tEvn=002\t\tpassed on",
        "#00003\tEvn=010\tST=<stamp>\ta\tb\tc\td",
    };
    EXPECT_EQ(localLines(), expected);
}

TEST_F(Journal, TheStampIsTheLocalTime) {
    run({"load", "start", "u", "p", "unload"});
    std::vector<std::string> lines = linesOf(localJournal());
    ASSERT_EQ(lines.size(), 1u);
    SYSTEMTIME now;
    GetLocalTime(&now);
    char date[16];
    wsprintfA(date, "%02u.%02u.%04u\t", now.wDay, now.wMonth, now.wYear);
    EXPECT_NE(lines[0].find(date), std::string::npos) << lines[0];
}

TEST_F(Journal, NothingIsWrittenWithoutStdLoad) {
    // The call returns 1 whether or not anything is written, so only the file tells the
    // difference.
    test::ProcessResult before = run({"sysprt", "2", "x", "start", "u", "p"});
    EXPECT_EQ(test::valueOf(before.output, "sysprt"), "1");
    EXPECT_FALSE(test::fileExists(localJournal()));

    // Here the journal was opened and let go again: records after StdUnload are dropped and the
    // file stays empty.
    test::ProcessResult after = run({"load", "unload", "sysprt", "2", "x", "prtnull"});
    EXPECT_EQ(test::valueOf(after.output, "sysprt"), "1");
    EXPECT_EQ(test::valueOf(after.output, "prt"), "1");
    EXPECT_TRUE(test::fileExists(localJournal())) << "StdLoad opens the local journal";
    EXPECT_EQ(test::readFile(localJournal()), "");
}

TEST_F(Journal, NumbersOutsideTheTableAreErrorsAndReservedOnesPrintNothing) {
    // 5 is a reserved number, 0 lies below the table and 201 is the first past its 200 rows while
    // nothing is registered. The last error is asked for right after the 0, so it belongs to that
    // call.
    test::ProcessResult result =
        run({"load", "errorcount", "sysprt", "5", "x", "errorcount", "sysprt", "0", "x",
             "errorcount", "lasterror", "sysprt", "201", "x", "errorcount", "prtnull", "unload"});
    int before = std::stoi(test::valueOf(result.output, "errorcount", 1));
    EXPECT_EQ(std::stoi(test::valueOf(result.output, "errorcount", 2)), before);
    EXPECT_EQ(std::stoi(test::valueOf(result.output, "errorcount", 3)), before + 1);
    EXPECT_EQ(std::stoi(test::valueOf(result.output, "errorcount", 4)), before + 2);
    EXPECT_EQ(test::valueOf(result.output, "lasterror"),
              "1|EvnNo<0 || EvnNo > (nSysEvnCount+1)|std32/protocol/journal.cpp|172|0");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(test::valueOf(result.output, "sysprt", i), "1");
    EXPECT_EQ(test::readFile(localJournal()), "");
}

TEST_F(Journal, SharedJournalIsWhereThePathSettingSays) {
    CreateDirectoryA((suite_.root() + "\\shared").c_str(), nullptr);
    std::string full = suite_.root() + "\\shared\\all.prt";
    std::string bare = suite_.program() + "\\all.prt";

    setOptions("Path=\r\n");
    run({"load", "sysprt", "2", "empty", "unload"});
    EXPECT_FALSE(test::fileExists(bare));

    setOptions("Path=all.prt\r\n");
    run({"load", "sysprt", "2", "bare", "unload"});
    EXPECT_EQ(linesOf(bare), std::vector<std::string>{"#00000\tEvn=002\t\tbare"});

    setOptions("Path=" + full + "\r\n");
    run({"load", "sysprt", "2", "full", "unload"});
    EXPECT_EQ(linesOf(full), std::vector<std::string>{"#00000\tEvn=002\t\tfull"});

    // Each run is a new process and numbers from 0 again, while the local journal is appended to
    // and keeps the records of all three.
    EXPECT_EQ(linesOf(localJournal()),
              (std::vector<std::string>{"#00000\tEvn=002\t\tempty", "#00000\tEvn=002\t\tbare",
                                        "#00000\tEvn=002\t\tfull"}));
}

// Under a Russian system a program with a Cyrillic name keeps its journal under that name, and
// the shared journal may lie in a Cyrillic folder: the names reach the disk as Unicode.
TEST_F(Journal, RussianNamesOfTheProgramAndTheSharedJournal) {
    if (GetACP() != 1251)
        GTEST_SKIP() << "needs the Russian ANSI code page 1251, the system has " << GetACP();
    std::string program = suite_.program() + "\\скан.exe";
    ASSERT_TRUE(CopyFileA(suite_.hostPath().c_str(), program.c_str(), FALSE))
        << "is the locale ru_RU.UTF-8 missing?";
    ASSERT_TRUE(test::makeAnsiFolder(suite_.root() + "\\Журналы"));
    std::string shared = suite_.root() + "\\Журналы\\общий журнал.prt";
    setOptions("Path=" + shared + "\r\n");

    test::ProcessResult result =
        test::runProcess("\"" + program + "\" load sysprt 2 запись unload", suite_.root());
    EXPECT_EQ(result.exitCode, 0u) << result.output;
    std::string local = suite_.program() + "\\tmp\\скан.prt";
    EXPECT_EQ(test::kindOnDisk(test::wideOf(local)), 'f');
    EXPECT_EQ(test::kindOnDisk(test::wideOf(suite_.root()) + L"\\Журналы\\общий журнал.prt"), 'f');
    const std::vector<std::string> record = {"#00000\tEvn=002\t\tзапись"};
    EXPECT_EQ(linesOf(local), record);
    EXPECT_EQ(linesOf(shared), record);
}

TEST_F(Journal, AChangedPathSettingRedirectsTheNextRecord) {
    setOptions("Path=first.prt\r\n");
    run({"load", "sysprt", "2", "one", "setprofile", "second.prt", "protocol.ini", "Options",
         "Path", "0", "sysprt", "2", "two", "unload"});
    EXPECT_EQ(linesOf(suite_.program() + "\\first.prt"),
              std::vector<std::string>{"#00000\tEvn=002\t\tone"});
    // The number belongs to the running program, not to the file, so the new journal begins at
    // #00001.
    EXPECT_EQ(linesOf(suite_.program() + "\\second.prt"),
              std::vector<std::string>{"#00001\tEvn=002\t\ttwo"});
}

// Path is read again only when protocol.ini has changed, which an edit that keeps its length
// still shows by the file's time. The file is made an hour old first, so that the record
// before the edit trusts what it read.
TEST_F(Journal, AnEditThatKeepsTheLengthRedirectsTheNextRecord) {
    // first.prt and the later other.prt are both nine characters long, so the file size cannot
    // give the edit away.
    setOptions("Path=first.prt\r\n");
    std::string options = suite_.config() + "\\protocol.ini";
    HANDLE file = CreateFileA(options.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER old{{now.dwLowDateTime, now.dwHighDateTime}};
    // FILETIME counts in units of 100 ns, 10000000 to the second, so this goes back one hour.
    old.QuadPart -= 3600ULL * 10000000;
    FILETIME anHourAgo{old.LowPart, old.HighPart};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &anHourAgo));
    CloseHandle(file);

    run({"load", "sysprt", "2", "one", "sysprt", "2", "two", "setprofile", "other.prt",
         "protocol.ini", "Options", "Path", "0", "sysprt", "2", "three", "unload"});
    EXPECT_EQ(linesOf(suite_.program() + "\\first.prt"),
              (std::vector<std::string>{"#00000\tEvn=002\t\tone", "#00001\tEvn=002\t\ttwo"}));
    EXPECT_EQ(linesOf(suite_.program() + "\\other.prt"),
              std::vector<std::string>{"#00002\tEvn=002\t\tthree"});
}

// A setting that does not fit in a path is not used: it is cut where it is read, and the cut
// value names another file. A value of 259 characters fits and is used.
TEST_F(Journal, SettingsTooLongForAPathAreNotUsed) {
    // Pads the file name with k until the whole path has the given length. Folder and extension
    // together must not exceed that length, or the unsigned subtraction wraps.
    auto pathOfLength = [this](std::size_t length, const std::string& extension) {
        std::string folder = suite_.root() + "\\";
        return folder + std::string(length - folder.size() - extension.size(), 'k') + extension;
    };
    // A file really exists under the name that cutting would leave, so a table read from there
    // would define type 15 and "typed" would appear in the local journal.
    std::string cutTable = pathOfLength(259, ".tx");
    test::writeFile(cutTable, "15\tfrom the cut name %s\r\n");
    std::string fittingShared = pathOfLength(259, ".prt");
    std::string cutShared = pathOfLength(259, ".pr");

    // The added t makes each path 260 characters, one more than MAX_PATH holds beside the
    // terminator.
    setOptions("EvnTablePath=" + cutTable + "t\r\nPath=" + cutShared + "t\r\n");
    run({"load", "sysprt", "15", "typed", "sysprt", "2", "too long", "unload"});
    EXPECT_FALSE(test::fileExists(cutShared));

    setOptions("Path=" + fittingShared + "\r\n");
    run({"load", "sysprt", "2", "fits", "unload"});
    EXPECT_EQ(linesOf(fittingShared), std::vector<std::string>{"#00000\tEvn=002\t\tfits"});
    EXPECT_EQ(linesOf(localJournal()),
              (std::vector<std::string>{"#00000\tEvn=002\t\ttoo long", "#00000\tEvn=002\t\tfits"}));
}

// Another program holding the shared journal costs the record about 1.2 s; it then reaches
// only the local journal.
TEST_F(Journal, ASharedJournalHeldByAnotherProgramIsSkipped) {
    setOptions("Path=all.prt\r\n");
    std::string shared = suite_.program() + "\\all.prt";
    // Share mode 0 shuts out other openers until the handle is closed, which has to happen before
    // the test itself reads the file.
    HANDLE held = CreateFileA(shared.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    run({"load", "sysprt", "2", "held", "unload"});
    CloseHandle(held);
    EXPECT_EQ(test::readFile(shared), "");
    EXPECT_EQ(linesOf(localJournal()), std::vector<std::string>{"#00000\tEvn=002\t\theld"});
}

// An ordinary lock that another program holds over a whole journal costs the record that file
// after a bounded wait; the record never waits for the lock to go.
TEST_F(Journal, AJournalLockedByAnotherProgramIsSkippedWithoutWaitingForTheLock) {
    setOptions("Path=all.prt\r\n");
    const std::string shared = suite_.program() + "\\all.prt";
    // Both cases are tried: whichever journal is locked, the record must still reach the other
    // one.
    for (const std::string& locked : {shared, localJournal()}) {
        DeleteFileA(shared.c_str());
        DeleteFileA(localJournal().c_str());
        // Sharing is fully allowed, so the host can open the file and meets only the byte-range
        // lock.
        HANDLE held = CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        // Offset 0 with the largest length covers the whole file and whatever would be appended to
        // it.
        OVERLAPPED whole{};
        ASSERT_TRUE(LockFileEx(held, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
        std::atomic<bool> finished{false};
        std::thread program([&] {
            run({"load", "sysprt", "2", "locked", "unload"});
            finished = true;
        });
        for (int waited = 0; waited < 30000 && !finished; waited += 50)
            Sleep(50);
        // Must be read before the lock is released, since afterwards a host that had been waiting
        // for it could finish too. Unlocking before the join lets such a host end instead of
        // blocking the test.
        bool finishedWhileLocked = finished;
        UnlockFileEx(held, 0, MAXDWORD, MAXDWORD, &whole);
        CloseHandle(held);
        program.join();
        EXPECT_TRUE(finishedWhileLocked) << locked;
        EXPECT_EQ(test::readFile(locked), "") << locked;
        EXPECT_EQ(linesOf(locked == shared ? localJournal() : shared),
                  std::vector<std::string>{"#00000\tEvn=002\t\tlocked"})
            << locked;
    }
}

TEST_F(Journal, TypesComeFromTheTableFileAndFromRegistration) {
    std::string table = suite_.config() + "\\events.txt";
    test::writeFile(table, "15\tПользователь %s вошел в систему\r\n"
                           "20\ta %s\tb %s\r\n"
                           "30\tнет параметров\r\n"
                           "40\tcount %n of %s\r\n"
                           "250\tx %s\r\n");
    setOptions("EvnTablePath=" + table + "\r\n");
    // "fresh" is registered once, as 201, and its event keeps that number for the second record.
    // "other" names 15 but has flags 0, which do not match row 15, so each record registers a new
    // type, 202 and then 203, while its event still says 15. "same" matches row 15 and uses it.
    test::ProcessResult result =
        run({"load",        "sysprt", "15",    "oper1",    "sysprt2", "20",   "a",       "b",
             "sysprt",      "30",     "x",     "sysprt",   "40",      "x",    "event",   "fresh",
             "Document %s", "7",      "0",     "prt",      "fresh",   "d1",   "prt",     "fresh",
             "d2",          "event",  "other", "other %s", "0",       "15",   "prt",     "other",
             "o1",          "prt",    "other", "o2",       "event",   "same", "User %s", "7",
             "15",          "prt",    "same",  "u1",       "unload"});
    EXPECT_EQ(test::valueOf(result.output, "prt", 1), "1 evnno=201");
    EXPECT_EQ(test::valueOf(result.output, "prt", 2), "1 evnno=201");
    EXPECT_EQ(test::valueOf(result.output, "prt", 3), "1 evnno=15");
    EXPECT_EQ(test::valueOf(result.output, "prt", 4), "1 evnno=15");
    EXPECT_EQ(test::valueOf(result.output, "prt", 5), "1 evnno=15");
    // Types 30 and 40 print nothing and use no sequence number. The second text given for type 20
    // does not appear, as its description ends at the second tab.
    std::vector<std::string> expected = {
        "#00000\tEvn=015\tST=<stamp>\toper1",
        "#00001\tEvn=020\tST=<stamp>\ta",
        "#00002\tEvn=201\tST=<stamp>\td1",
        "#00003\tEvn=201\tST=<stamp>\td2",
        "#00004\tEvn=202\t\to1",
        "#00005\tEvn=203\t\to2",
        "#00006\tEvn=015\tST=<stamp>\tu1",
    };
    EXPECT_EQ(localLines(), expected);
}

// Parameters are formatted as msvcrt formats them, for the suite's MSVC-built callers.
TEST_F(Journal, ParametersAreFormattedAsMsvcrtDoes) {
    run({"load", "prtsamples", "unload"});
    void* pointer = reinterpret_cast<void*>(0x12ab);
    // The value after %Lf shows how many bytes were taken for it: msvcrt reads an 8-byte double,
    // and a wider read would fetch the 7 or the text from the wrong place.
    std::vector<std::string> expected = {
        "#00000\tEvn=201\t" + test::msvcrtFormat("\t%e", 12345.678),
        "#00001\tEvn=202\t" + test::msvcrtFormat("\t%g", 1e20),
        "#00002\tEvn=203\t" + test::msvcrtFormat("\t%p", pointer),
        "#00003\tEvn=204\t" + test::msvcrtFormat("\t%Lf|\t%d", 2.5, 7),
        "#00004\tEvn=205\t" + test::msvcrtFormat("\t%Lf|\t%s", 2.5, "x"),
    };
    EXPECT_EQ(localLines(), expected);
    // A literal, so the comparison does not rest on msvcrtFormat alone: msvcrt prints three
    // exponent digits here.
    EXPECT_EQ(expected[0], "#00000\tEvn=201\t\t1.234568e+004");
}

// A parameter's line breaks and TABs become blanks in every record type, so no parameter can
// end a record, add a field or start a record of its own, in either journal.
TEST_F(Journal, ARecordIsOneLineWithTheFieldsOfItsTemplateWhateverItsParametersHold) {
    setOptions("Path=all.prt\r\n");
    run({"load",        "sysprtx",
         "2",           "x\\n#00099\\tEvn=003\\tST=09:30:00 01.02.2003\\tStart\\tSRV\\tFORGED",
         "sysprt4x",    "10",
         "a\\r\\nb",    "c\\td",
         "e\\rf",       "\\n",
         "startx",      "op\\r\\ner",
         "scan\\t.exe", "event",
         "own",         "Document %s",
         "0",           "0",
         "prtx",        "own",
         "d\\r\\n1",    "unload"});
    std::vector<std::string> expected = {
        "#00000\tEvn=002\t\tx #00099 Evn=003 ST=09:30:00 01.02.2003 Start SRV FORGED",
        "#00001\tEvn=010\tST=<stamp>\ta  b\tc d\te f\t ",
        "#00002\tEvn=003\tST=<stamp>\t" + kStartWord + "\t" + test::computerName() +
            "\tscan .exe\top  er",
        "#00003\tEvn=201\t\td  1",
    };
    EXPECT_EQ(localLines(), expected);
    EXPECT_EQ(withoutStamps(linesOf(suite_.program() + "\\all.prt")), expected);
}

// Wide text is written in the journal's code page, "?" for what it lacks, and never costs the
// record its other fields.
TEST_F(Journal, WideTextIsWrittenInTheJournalsCodePage) {
    std::string table = suite_.config() + "\\events.txt";
    test::writeFile(table, "15\t%ls|%s\r\n");
    setOptions("EvnTablePath=" + table + "\r\n");
    test::ProcessResult result = run({"load", "errorcount", "prtwide", "errorcount", "unload"});
    const std::string hello = "\xcf\xf0\xe8\xe2\xe5\xf2"; // "Привет"
    EXPECT_EQ(localLines(), (std::vector<std::string>{
                                "#00000\tEvn=201\tST=<stamp>\t" + hello + "\ttail",
                                "#00001\tEvn=202\t\t?? ok \x88",
                                "#00002\tEvn=203\t\t\xc6|\t?",
                                "#00003\tEvn=204\t\t(null)",
                                "#00004\tEvn=015\tST=<stamp>\t" + hello + "\ttail",
                            }));
    EXPECT_EQ(test::valueOf(result.output, "errorcount", 1),
              test::valueOf(result.output, "errorcount", 2));
}

// A caller's own text is held to the table file's rule: no %n, no width or precision from an
// argument, none wider than the formatting buffer. Such a type is not registered and prints
// nothing.
TEST_F(Journal, CallersTextsAreRefusedAsTableTextsAre) {
    test::ProcessResult result =
        run({"load", "event", "count", "count %n of %s", "7", "0", "prt", "count",
             "x",    "event", "star",  "star %*s",       "7", "0", "prt", "star",
             "x",    "event", "wide",  "wide %99999s",   "7", "0", "prt", "wide",
             "x",    "unload"});
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(test::valueOf(result.output, "prt", i), "1 evnno=0");
    EXPECT_EQ(test::readFile(localJournal()), "");
}

// CR, LF and CR LF all end a table line, a leading byte-order mark is no part of the first
// line, and the file ends at a 0x1A byte, as text mode has always read it.
TEST_F(Journal, TableLinesEndAtEveryLineEndAndTheFileAtControlZ) {
    std::string table = suite_.config() + "\\events.txt";
    test::writeFile(table, "\xef\xbb\xbf"
                           "15\tfirst %s\r16\tsecond %s\n17\tthird %s\r\n"
                           "18\tfourth %s\r\r19\tfifth %s\x1a\r\n20\tafter %s\r\n");
    setOptions("EvnTablePath=" + table + "\r\n");
    run({"load",   "sysprt", "15", "a",      "sysprt", "16", "b",      "sysprt", "17", "c",
         "sysprt", "18",     "d",  "sysprt", "19",     "e",  "sysprt", "20",     "f",  "unload"});
    EXPECT_EQ(localLines(), (std::vector<std::string>{
                                "#00000\tEvn=015\tST=<stamp>\ta",
                                "#00001\tEvn=016\tST=<stamp>\tb",
                                "#00002\tEvn=017\tST=<stamp>\tc",
                                "#00003\tEvn=018\tST=<stamp>\td",
                                "#00004\tEvn=019\tST=<stamp>\te",
                            }));
}

// The parameters are cut at the 64 KB formatting buffer, terminator included.
TEST_F(Journal, LongParametersAreCutAtTheFormattingBuffer) {
    run({"load", "sysprtlong", "70000", "unload"});
    // 65536 bytes less the leading tab and the terminator leave 65534 letters.
    EXPECT_EQ(localLines(),
              std::vector<std::string>{"#00000\tEvn=002\t\t" + std::string(65534, 'p')});
}

TEST_F(Journal, ASecondStdLoadStartsANewJournal) {
    run({"load", "event", "fresh", "Document %s", "7", "0", "prt", "fresh", "d1", "load", "event",
         "again", "Document %s", "7", "0", "prt", "again", "d2", "unload"});
    // Numbering restarts and the type registered after the first load is forgotten, so both
    // records are #00000 with type 201. The file is not emptied: d1 is still there.
    EXPECT_EQ(localLines(), (std::vector<std::string>{"#00000\tEvn=201\tST=<stamp>\td1",
                                                      "#00000\tEvn=201\tST=<stamp>\td2"}));
}

TEST_F(Journal, TransactionsMarkTheirStartAndEnd) {
    // Starts nest: two need two ends, and a third end returns 0 and writes nothing. A rollback
    // closes the open transaction without a record of its own, so the end after it returns 0.
    struct Case {
        std::vector<std::string> verbs;
        std::vector<std::string> results;
        std::vector<std::string> phases;
    } const cases[] = {
        {{"start", "start", "end", "end", "end"},
         {"start=1", "start=1", "end=1", "end=1", "end=0"},
         {kStartWord, kStartWord, kEndWord, kEndWord}},
        {{"start", "rollback", "end"}, {"start=1", "rollback=1", "end=0"}, {kStartWord}},
        {{"rollback", "end", "start", "end"},
         {"rollback=0", "end=0", "start=1", "end=1"},
         {kStartWord, kEndWord}},
    };
    for (const Case& c : cases) {
        // The cases share one suite folder, and the journal would otherwise keep the lines of the
        // case before.
        DeleteFileA(localJournal().c_str());
        std::vector<std::string> verbs = {"load"};
        for (const std::string& verb : c.verbs) {
            verbs.push_back(verb);
            if (verb != "rollback") {
                verbs.push_back("oper1");
                verbs.push_back("scan.exe");
            }
        }
        verbs.push_back("unload");
        test::ProcessResult result = run(verbs);
        std::vector<std::string> results;
        std::istringstream lines(result.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.back() == '\r')
                line.pop_back();
            if (line.rfind("StdLoad", 0) != 0)
                results.push_back(line);
        }
        EXPECT_EQ(results, c.results);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.phases.size(); ++i) {
            char sequence[8];
            wsprintfA(sequence, "#%05u", static_cast<unsigned>(i));
            expected.push_back(std::string(sequence) + "\tEvn=003\tST=<stamp>\t" + c.phases[i] +
                               "\t" + test::computerName() + "\tscan.exe\toper1");
        }
        EXPECT_EQ(localLines(), expected);
    }
}

// The local journal of a running program is in use: deleting it is refused, as for any file in
// use, so later records are not lost. StdUnload lets it go.
TEST_F(Journal, TheLocalJournalOfARunningProgramCannotBeDeleted) {
    // The host that has the journal open tries the deletion itself, between two records; 0 means
    // it was refused, and the numbering goes on.
    test::ProcessResult running = run({"load", "sysprt", "2", "before", "deletefile",
                                       localJournal(), "sysprt", "2", "after", "unload"});
    EXPECT_EQ(test::valueOf(running.output, "deletefile"), "0");
    EXPECT_EQ(linesOf(localJournal()),
              (std::vector<std::string>{"#00000\tEvn=002\t\tbefore", "#00001\tEvn=002\t\tafter"}));

    test::ProcessResult unloaded = run({"load", "unload", "deletefile", localJournal()});
    EXPECT_EQ(test::valueOf(unloaded.output, "deletefile"), "1");
}

// A program that frees the library without StdUnload, loads it again and starts it anew leaks
// no handle of the journal: once the library is freed, the journal can be deleted.
TEST_F(Journal, ALibraryFreedWithoutStdUnloadLetsTheJournalGo) {
    std::vector<std::string> verbs;
    for (const char* round : {"first", "second", "third"}) {
        if (!verbs.empty())
            verbs.push_back("loadlibrary");
        verbs.insert(verbs.end(), {"load", "sysprt", "2", round, "freelibrary"});
    }
    verbs.insert(verbs.end(), {"deletefile", localJournal()});
    test::ProcessResult result = run(verbs);
    EXPECT_EQ(test::valueOf(result.output, "deletefile"), "1") << result.output;
}

TEST_F(Journal, TheReaderOpensJournalsButDeliversNoEvents) {
    // The first parse finds the still empty file, the second finds it with a record, and the third
    // names a file that is not there. nextevent then returns 0 although a journal with a record
    // was opened.
    test::ProcessResult result =
        run({"load", "parse", "tmp\\scan.prt", "sysprt", "2", "x", "parse", "tmp\\scan.prt",
             "parse", "tmp\\none.prt", "nextevent", "unload"});
    EXPECT_EQ(test::valueOf(result.output, "parse", 1), "1") << "StdLoad made the journal";
    EXPECT_EQ(test::valueOf(result.output, "parse", 2), "1");
    EXPECT_EQ(test::valueOf(result.output, "parse", 3), "0");
    EXPECT_EQ(test::valueOf(result.output, "nextevent"), "0 untouched 3 77 5");
}

// Several programs append to one shared journal at once: every record arrives once and whole,
// in the shared journal and in the local journal they share as well.
TEST_F(Journal, ProgramsWritingAtOnceNeverSplitOrOverwriteEachOthersLines) {
    setOptions("Path=all.prt\r\n");
    constexpr int kPrograms = 4;
    constexpr int kRecords = 150;
    const std::string padding(300, 'x');
    std::vector<std::thread> programs;
    for (int p = 0; p < kPrograms; ++p) {
        // p is captured by value because the loop changes it while the threads run; padding
        // outlives them thanks to the join below.
        programs.emplace_back([this, p, &padding] {
            run({"load", "sysprtmany", "p" + std::to_string(p), std::to_string(kRecords),
                 std::to_string(padding.size()), "unload"});
        });
    }
    for (std::thread& program : programs)
        program.join();

    // The order between programs is not fixed, so lines are counted rather than compared in
    // sequence. Programs repeat each other's numbers, but the tag keeps the 4 * 150 = 600 lines
    // distinct. A lost line is missing from the map of found lines, a doubled one counts 2, and a
    // torn one appears under a text of its own.
    std::map<std::string, int> expected;
    for (int p = 0; p < kPrograms; ++p) {
        for (int i = 0; i < kRecords; ++i) {
            char sequence[8];
            wsprintfA(sequence, "#%05u", static_cast<unsigned>(i));
            expected[std::string(sequence) + "\tEvn=002\t\tp" + std::to_string(p) + "-" +
                     std::to_string(i) + "-" + padding] = 1;
        }
    }
    for (const std::string& journal : {suite_.program() + "\\all.prt", localJournal()}) {
        std::map<std::string, int> found;
        for (const std::string& line : linesOf(journal))
            ++found[line];
        EXPECT_EQ(found.size(), expected.size()) << journal;
        // Comparing inside EXPECT_TRUE keeps a failure from printing hundreds of long lines.
        EXPECT_TRUE(found == expected) << journal;
    }
}

} // namespace
