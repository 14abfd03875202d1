// prtcat over a Cyrillic-heavy journal of 200 MB (most fields Cyrillic, an event table of
// Cyrillic texts), in each output format, against iconv converting the same file from code
// page 1251 to UTF-8 (which only converts and does not parse). The journal is made in the
// writer's own record format in a temporary folder and removed at the end.
#include "contest.h"
#include "protocol/record_line.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kJournalBytes = 200u << 20;

// Russian words in code page 1251: (Пользователь, Документ, отчет, печать, сканер, оператор).
const char* const kWords[] = {"\xcf\xee\xeb\xfc\xe7\xee\xe2\xe0\xf2\xe5\xeb\xfc",
                              "\xc4\xee\xea\xf3\xec\xe5\xed\xf2",
                              "\xee\xf2\xf7\xe5\xf2",
                              "\xef\xe5\xf7\xe0\xf2\xfc",
                              "\xf1\xea\xe0\xed\xe5\xf0",
                              "\xee\xef\xe5\xf0\xe0\xf2\xee\xf0"};

// "Пользователь %s вошел в систему", "Документ %s %s напечатан", "Оператор %s: %s", in code
// page 1251.
const char kTableFile[] = "15\t\xcf\xee\xeb\xfc\xe7\xee\xe2\xe0\xf2\xe5\xeb\xfc %s \xe2\xee\xf8"
                          "\xe5\xeb \xe2 \xf1\xe8\xf1\xf2\xe5\xec\xf3\n"
                          "16\t\xc4\xee\xea\xf3\xec\xe5\xed\xf2 %s %s \xed\xe0\xef\xe5\xf7\xe0"
                          "\xf2\xe0\xed\n"
                          "17\t\xce\xef\xe5\xf0\xe0\xf2\xee\xf0 %s: %s\n";

struct Journal {
    fs::path folder;
    std::string file;
    std::string table;

    Journal() {
        folder = fs::temp_directory_path() / ("prtcat_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        file = (folder / "all.prt").string();
        table = (folder / "events.txt").string();
        // The unnamed stream is closed at the end of this statement, so the table is complete on
        // disk; out closes when the constructor ends, before any command can read the journal.
        std::ofstream(table, std::ios::binary) << kTableFile;
        std::ofstream out(file, std::ios::binary);
        std::string block;
        // Counts only what has been handed to the file, so the size is tested against whole
        // blocks. Each is just over 1 MiB, so at most 110 of them reach the goal.
        std::size_t written = 0;
        for (int sequence = 0; written < kJournalBytes; ++sequence) {
            block += std32::diskBytes(recordOf(sequence));
            if (block.size() > (1u << 20)) {
                out << block;
                written += block.size();
                block.clear();
            }
        }
        out << block;
    }
    ~Journal() { fs::remove_all(folder); }

    // A day's mix of logons, printed documents, timer messages, operators' notes and
    // transactions, nearly all of their fields Cyrillic.
    static std::string recordOf(int sequence) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "ST=%02d:%02d:%02d 01.02.2003", sequence / 3600 % 24,
                      sequence / 60 % 60, sequence % 60);
        std::string word = kWords[sequence % 6];
        std::string other = kWords[(sequence / 6) % 6];
        switch (sequence % 5) {
        case 0:
            return std32::recordLine(sequence, 15, stamp, "\t" + other + word);
        case 1:
            return std32::recordLine(sequence, 16, stamp,
                                     "\t" + word + "_" + other + "\t" + other + " " + word);
        case 2:
            return std32::recordLine(sequence, 2, "", "\t" + word + " " + other + " " + word);
        case 3:
            return std32::recordLine(sequence, 17, stamp,
                                     "\t" + other + "\t" + word + " " + other + " " + other);
        default:
            return std32::recordLine(sequence, 3, stamp,
                                     "\t\xcd\xe0\xf7\xe0\xeb\xee\tSRV01\tscan.exe\t" + other);
        }
    }
};

// The journal is made on the first call and shared by all later ones; as a local static it is
// destroyed at normal program exit, which removes the folder.
const Journal& journal() {
    static Journal made;
    return made;
}

bool runCommand(const std::string& command) {
    return std::system((command + " >/dev/null").c_str()) == 0;
}

std::string prtcatCommand(const char* format) {
    return std::string(PRTCAT_PATH) + " --events '" + journal().table + "' --format " + format +
           " '" + journal().file + "'";
}

} // namespace

int main(int argc, char** argv) {
    const std::string iconv = "iconv -f CP1251 -t UTF-8 '" + journal().file + "'";
    const char* const formats[] = {"tsv", "jsonl", "csv", "text"};
    std::vector<std::string> commands;
    for (const char* format : formats)
        commands.push_back(prtcatCommand(format));
    bench::requireSame(runCommand(iconv), iconv.c_str());
    for (const std::string& command : commands)
        bench::requireSame(runCommand(command), command.c_str());
    // One run of a command is a sample of its own: each takes a good part of a second.
    bench::Contest contest("prtcat", bench::roundsFrom(argc, argv), 1, 0);
    int converter = contest.add("iconv", [&] { runCommand(iconv); });
    std::vector<int> readers;
    for (std::size_t i = 0; i < commands.size(); ++i)
        readers.push_back(
            contest.add(std::string("prtcat ") + formats[i], [&, i] { runCommand(commands[i]); }));
    contest.run();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::string what = std::string("prtcat --format ") + formats[i] + " speed / iconv speed";
        contest.report(what.c_str(), converter, readers[i], bench::Goal::atLeast,
                       std::string(formats[i]) == "text" ? 1.5 : 1.2);
    }
    return 0;
}
