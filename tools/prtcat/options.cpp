/*
 * Turns the command line into an Options record, in one pass from left to right. Switches set a
 * flag, options with a value go to a handler that checks and stores it, and everything else is a
 * file name. Texts to search for pass through the caller's conversion, and times become the keys
 * of the first or last second they name. The first argument that cannot be used ends the pass with
 * an error text, and options then holds what was stored up to that point.
 */
#include "tools/prtcat/options.h"

#include "tools/prtcat/record_line_reader.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace prtcat {

// The raw literal keeps backslashes and quotation marks as typed; a closing parenthesis directly
// before a quotation mark would end it. The names listed here and the two tables in parseOptions
// are kept in step by hand.
const char kUsage[] = R"(Usage: prtcat [OPTION]... [FILE]...
Shows the records of protocol journals (.prt files) as messages or as data, in UTF-8.
FILE "-", or no FILE, reads standard input.

  --events FILE       take the message texts of the event types from the event-type
                      table file (the one protocol.ini names as EvnTablePath); the
                      twelve system types are always known
                        prtcat --events ..\CONFIG\events.txt tmp\scan.prt
  --format FORMAT     text (the default: time, event, message), tsv, csv (RFC 4180)
                      or jsonl (one JSON object a line)
                        prtcat --format jsonl all.prt
  --event N[,N...]    only records of these event types
                        prtcat --event 3,15 all.prt
  --since TIME        only records at or after TIME: YYYY-MM-DD, YYYY-MM-DDTHH:MM[:SS]
                      or the journal's own "hh:mm:ss dd.mm.yyyy"
                        prtcat --since 2003-02-01T09:00 all.prt
  --until TIME        only records up to the end of TIME (a day, minute or second)
                        prtcat --until 2003-02-01 all.prt
  --match TEXT        only records whose message or fields contain TEXT
                        prtcat --match oper1 all.prt
  --user NAME         only records inside transactions of this user
                        prtcat --user oper1 all.prt
  --machine NAME      only records inside transactions on this machine
                        prtcat --machine SRV01 all.prt
  --merge             merge the records of all files in time order
                        prtcat --merge scan.prt index.prt
  --follow            go on showing records as they are appended, as tail -f does
                        prtcat --follow all.prt
  --summary           count the records per event type and per day
                        prtcat --summary all.prt
  --strict            stop with exit status 1 at the first line that is not a record
                        prtcat --strict --format jsonl all.prt
  --help              show this help

A record without a time stamp takes the time of the record before it in its file for
--since, --until, --merge and --summary. Lines that are not records are always shown.
Exit status: 0 done, 1 a line that is not a record under --strict, 2 a file that cannot
be read, an option that is not understood or output that cannot be written.
)";

namespace {

// Numbers are added to the set as they are read: "3,15,3" gives 3 and 15, and a repeated --event
// adds to the earlier ones. An empty item, as in "3,,5" or "3,", fails the list, though the
// numbers before it are already in the set.
bool parseEventList(const std::string& text, std::set<int32_t>& events) {
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        // Without a further comma the length is npos - start, which substr cuts to the rest of the
        // text.
        std::string item = text.substr(start, comma - start);
        char* end = nullptr;
        long value = std::strtol(item.c_str(), &end, 10);
        // strtol stops quietly at the first character it cannot use, so end must have reached the
        // terminator: "3x" is refused. It would also take "+3", hence the test of the sign. The
        // upper limit keeps the cast to int32_t exact.
        if (item.empty() || *end != '\0' || item[0] == '-' || item[0] == '+' || value < 1 ||
            value > 2147483647L)
            return false;
        events.insert(static_cast<int32_t>(value));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Takes exactly count digits, with no sign or space: from "2003-02-01", at 5 and count 2 give 2.
// The length is tested before any character is read.
bool readFixedDigits(const std::string& text, std::size_t at, std::size_t count, int& value) {
    if (text.size() < at + count)
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Checks the form only; parseTimeArgument checks the ranges. The length decides the span: 10
// characters name a day, 16 a minute, 19 a second, and any other length fails.
bool parseIsoTime(const std::string& text, Timestamp& first, Timestamp& last) {
    Timestamp t;
    // The order of the tests keeps the indexing in bounds: once four digits are read, text[4] is
    // at worst the string's terminator, which is not a hyphen.
    if (!readFixedDigits(text, 0, 4, t.year) || text[4] != '-' ||
        !readFixedDigits(text, 5, 2, t.month) || text.size() < 10 || text[7] != '-' ||
        !readFixedDigits(text, 8, 2, t.day))
        return false;
    first = last = t;
    // 60 is the highest second parseTimeArgument accepts, so the span also takes in a leap second.
    last.hour = 23, last.minute = 59, last.second = 60;
    if (text.size() == 10)
        return true;
    if ((text[10] != 'T' && text[10] != ' ') || !readFixedDigits(text, 11, 2, t.hour) ||
        text.size() < 16 || text[13] != ':' || !readFixedDigits(text, 14, 2, t.minute))
        return false;
    // "2003-02-01T09:00" runs from 09:00:00 to 09:00:60.
    t.second = 0;
    first = last = t;
    last.second = 60;
    if (text.size() == 16)
        return true;
    if (text.size() != 19 || text[16] != ':' || !readFixedDigits(text, 17, 2, t.second))
        return false;
    first = last = t;
    return true;
}

// The first and the last second that a time argument names: "YYYY-MM-DD", with "THH:MM" or
// "THH:MM:SS" (or a space instead of the T), or the journal's "hh:mm:ss dd.mm.yyyy".
bool parseTimeArgument(const std::string& text, int64_t& first, int64_t& last) {
    Timestamp from, to;
    if (parseTimestamp(text, from)) {
        first = last = from.key();
        return true;
    }
    // Testing from is enough: to has the same date, and its time is either that of from or filled
    // in with 23, 59 and 60, which are within the limits.
    if (!parseIsoTime(text, from, to) || from.month < 1 || from.month > 12 || from.day < 1 ||
        from.day > 31 || from.hour > 23 || from.minute > 59 || from.second > 60)
        return false;
    first = from.key();
    last = to.key();
    return true;
}

} // namespace

bool parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error,
                  std::optional<std::string> (*toJournalCode)(const std::string&)) {
    using Handler = std::function<bool(const std::string&)>;
    // The inner lambda refers to the Options member itself, not to the parameter, so it stays
    // valid after journalText returns. An empty result of the conversion makes the option fail.
    auto journalText = [toJournalCode](std::optional<std::string>& target) {
        return [toJournalCode, &target](const std::string& value) {
            target = toJournalCode(value);
            return target.has_value();
        };
    };
    // A time names a span of seconds: --since keeps from its first, --until up to its last.
    auto timeBound = [](std::optional<int64_t>& target, bool lastSecond) {
        // With "2003-02-01T09:00", --since stores the key of 09:00:00 and --until that of
        // 09:00:60.
        return [&target, lastSecond](const std::string& value) {
            int64_t first = 0, last = 0;
            bool ok = parseTimeArgument(value, first, last);
            target = lastSecond ? last : first;
            return ok;
        };
    };
    // The handlers write straight into this call's options, so the table is built anew for each
    // call. A handler only answers whether the value was usable; the loop below words the error.
    const std::map<std::string, Handler> withValue = {
        {"--events", [&](const std::string& value) { return options.eventsFile = value, true; }},
        {"--format",
         [&](const std::string& value) {
             // Static, unlike the tables around it, because it refers to nothing of the call.
             static const std::map<std::string, Format> kFormats = {{"text", Format::text},
                                                                    {"tsv", Format::tsv},
                                                                    {"csv", Format::csv},
                                                                    {"jsonl", Format::jsonl}};
             auto found = kFormats.find(value);
             if (found != kFormats.end())
                 options.format = found->second;
             return found != kFormats.end();
         }},
        {"--event",
         [&](const std::string& value) { return parseEventList(value, options.events); }},
        {"--since", timeBound(options.since, false)},
        {"--until", timeBound(options.until, true)},
        {"--match", journalText(options.match)},
        {"--user", journalText(options.user)},
        {"--machine", journalText(options.machine)},
    };
    const std::map<std::string, bool*> switches = {
        {"--merge", &options.merge},     {"--follow", &options.follow},
        {"--summary", &options.summary}, {"--strict", &options.strict},
        {"--help", &options.help},       {"-h", &options.help},
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" counts as a file, as does an empty argument. After "--" even "--merge" is a
        // file name.
        if (optionsEnded || argument == "-" || argument.rfind("-", 0) != 0) {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the first equals sign splits: "--match=a=b" has the value "a=b". Without one,
        // equals is npos and name is the whole argument.
        std::size_t equals = argument.find('=');
        std::string name = argument.substr(0, equals);
        // The whole argument is looked up, not name, so "--merge=yes" matches no switch and is
        // reported below as an unknown option.
        if (auto found = switches.find(argument); found != switches.end()) {
            *found->second = true;
            continue;
        }
        auto found = withValue.find(name);
        if (found == withValue.end()) {
            error = "unknown option " + name + " (see --help)";
            return false;
        }
        std::string value;
        // A value after the equals sign may be empty, and the next argument is then left alone.
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like: "--match --strict" searches for
            // the text "--strict". Advancing i keeps the loop from reading it again.
            value = arguments[++i];
        } else {
            error = "option " + name + " needs a value";
            return false;
        }
        if (!found->second(value)) {
            error = "option " + name + ": cannot use \"" + value + "\"";
            return false;
        }
    }
    return true;
}

} // namespace prtcat
