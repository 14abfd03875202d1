// The command line of prtcat.
#pragma once

#include "tools/prtcat/journal_pattern.h"
#include "tools/prtcat/record_writer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace prtcat {

struct Options {
    Format format = Format::text;
    std::optional<std::string> eventsFile;
    std::set<int32_t> events;
    // Time keys (Timestamp::key) of the first and the last second kept.
    std::optional<int64_t> since;
    std::optional<int64_t> until;
    // In the journal's code.
    std::optional<std::string> match;
    // --grep, in the journal's code, and the pattern compiled from it once the options are read.
    std::optional<std::string> grep;
    std::shared_ptr<const JournalPattern> pattern;
    bool ignoreCase = false;
    bool invert = false;
    std::optional<std::string> user;
    std::optional<std::string> machine;
    bool merge = false;
    bool follow = false;
    // --follow=name: the file that has the name, also after it is renamed away or deleted.
    bool followName = false;
    bool summary = false;
    bool strict = false;
    // -n: only the last this many lines of each file are shown before any that follow.
    std::optional<int64_t> lines;
    // --bom: csv begins with the UTF-8 byte-order mark.
    bool bom = false;
    bool help = false;
    // "-" is standard input; none given means standard input too.
    std::vector<std::string> files;
};

// The text of --help.
extern const char kUsage[];

// False with a message naming the option when the command line is not understood.
// toJournalCode turns an argument into the journal's code, or gives nothing when it cannot.
bool parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error,
                  std::optional<std::string> (*toJournalCode)(const std::string&));

} // namespace prtcat
