// The command line of prtcat.
#pragma once

#include "tools/prtcat/record_writer.h"

#include <cstdint>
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
    std::optional<std::string> user;
    std::optional<std::string> machine;
    bool merge = false;
    bool follow = false;
    bool summary = false;
    bool strict = false;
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
