/*
 * Turns the command line into an Options value, or into an error text. parseOptions builds two
 * tables of option names, switches and options with a value, whose entries refer to the caller's
 * Options, then walks the arguments once from left to right and lets the matching entry store its
 * result there. settleOptions runs last, since it checks and completes settings that depend on
 * each other, whatever their order on the line. The value parsers return false on failure and may
 * leave their target partly changed, so the Options is complete only when parseOptions returns
 * true.
 */
#include "tools/prtcat/options.h"

#include "tools/prtcat/record_line_reader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>

namespace prtcat {

// A raw string, so line breaks and the backslashes of the sample paths stand as typed. The option
// tables below are not derived from it: a new option needs its entry there and its lines here.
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
                      or the journal's own "hh:mm:ss dd.mm.yyyy"; also now, today,
                      yesterday (from 00:00) or a time before now: -30s, -30min,
                      -2h, -7d (local time, as the journal's stamps)
                        prtcat --since 2003-02-01T09:00 all.prt
                        prtcat --since -2h --until now all.prt
  --until TIME        only records up to the end of TIME (a day, minute or second)
                        prtcat --until 2003-02-01 all.prt
  --match TEXT        only records whose message or fields contain TEXT
                        prtcat --match oper1 all.prt
  --grep PATTERN      only records whose message or a field matches the extended
                      regular expression PATTERN (as grep -E)
                        prtcat --grep 'oper[0-9]+' all.prt
  -i, --ignore-case   --grep ignores the case of Latin and Cyrillic letters
                        prtcat --ignore-case --grep 'иванов' all.prt
  --invert            only records that --grep's PATTERN does not match
                        prtcat --invert --grep 'таймера' all.prt
  --user NAME         only records inside transactions of this user
                        prtcat --user oper1 all.prt
  --machine NAME      only records inside transactions on this machine
                        prtcat --machine SRV01 all.prt
  --merge             merge the records of all files in time order
                        prtcat --merge scan.prt index.prt
  --follow            go on showing records as they are appended, as tail -f does;
                      a file cut shorter is read again from its start; standard
                      input and pipes end at their end
                        prtcat --follow all.prt
  --follow=name, -F   follow the file that has the name, also after it is renamed
                      away or deleted and made anew, as tail -F does
                        prtcat --follow=name all.prt
  -n, --lines N       only the last N lines of each file (or of all, with --merge);
                      with --follow the last 10 unless given, then what is appended
                        prtcat --lines 20 all.prt
  --summary           count the records per event type and per day
                        prtcat --summary all.prt
  --strict            stop with exit status 1 at the first line that is not a record
                        prtcat --strict --format jsonl all.prt
  --bom               with --format csv, begin with the UTF-8 byte-order mark, for
                      spreadsheets that take a file without one for ANSI
                        prtcat --bom --format csv all.prt > all.csv
  --help              show this help

A record without a time stamp takes the time of the record before it in its file for
--since, --until, --merge and --summary. Lines that are not records are always shown.
Exit status: 0 done, 1 a line that is not a record under --strict, 2 a file that cannot
be read, an option that is not understood or output that cannot be written: prtcat stops
at the first write that fails (a reader that has gone away, a full disk) and says why.
)";

namespace {

// Adds to the set, so a repeated --event widens the choice and duplicates merge. "3,15" gives the
// items "3" and "15"; a trailing comma leaves an empty last item, which is refused.
bool parseEventList(const std::string& text, std::set<int32_t>& events) {
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma - start);
        char* end = nullptr;
        // 64 bits, as long has 32 on Windows, where strtol would clamp a larger number.
        long long value = std::strtoll(item.c_str(), &end, 10);
        // strtoll would take a leading sign and stop quietly at the first character that is no
        // digit, hence the tests of item[0] and *end. The upper bound keeps the cast to int32_t
        // exact.
        if (item.empty() || *end != '\0' || item[0] == '-' || item[0] == '+' || value < 1 ||
            value > 2147483647LL)
            return false;
        events.insert(static_cast<int32_t>(value));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Reads exactly count digits at a position. The length is tested before digitsAt is asked, and a
// negative result from it counts as failure, though it has then been stored in value.
bool readFixedDigits(const std::string& text, std::size_t at, std::size_t count, int& value) {
    if (text.size() < at + count)
        return false;
    value = digitsAt(text, at, count);
    return value >= 0;
}

// Checks only digits, separators and length; whether the month or hour exists is left to the
// caller's isValidTime. The length decides the precision: 10 characters name a day, 16 a minute,
// 19 a second.
bool parseIsoTime(const std::string& text, Timestamp& first, Timestamp& last) {
    Timestamp t;
    // The order of the tests keeps the indexing in range: four digits must be there before text[4]
    // is read, which at length 4 is the string's terminator, and text[7] is read only once ten
    // characters are known.
    if (!readFixedDigits(text, 0, 4, t.year) || text[4] != '-' ||
        !readFixedDigits(text, 5, 2, t.month) || text.size() < 10 || text[7] != '-' ||
        !readFixedDigits(text, 8, 2, t.day))
        return false;
    // The span is widened to the whole day before any time of day is read. Second 60 is the number
    // a leap second carries.
    first = last = t;
    last.hour = 23, last.minute = 59, last.second = 60;
    if (text.size() == 10)
        return true;
    if ((text[10] != 'T' && text[10] != ' ') || !readFixedDigits(text, 11, 2, t.hour) ||
        text.size() < 16 || text[13] != ':' || !readFixedDigits(text, 14, 2, t.minute))
        return false;
    // "2003-02-01T09:00" runs from 09:00:00 to 09:00:60 of that day.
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

// Copies the fields out at once, because std::localtime returns storage that its next call
// overwrites. tm counts years from 1900 and months from 0, so 103 and 1 become 2003 and 2. A time
// it cannot convert gives an empty Timestamp, which parseRelativeTime knows by its year 0.
Timestamp localTimeAt(std::time_t when) {
    const std::tm* local = std::localtime(&when);
    if (!local)
        return {};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour,        local->tm_min,     local->tm_sec};
}

// "now", "today" and "yesterday" (their first second), or "-N" and a unit (s, min, h, d)
// before now: in local time, the time of the journal's stamps.
bool parseRelativeTime(const std::string& text, int64_t& key) {
    static const std::map<std::string, long long> kUnits = {
        {"s", 1}, {"sec", 1}, {"min", 60}, {"h", 3600}, {"d", 86400}};
    std::time_t now = std::time(nullptr);
    Timestamp time = localTimeAt(now);
    if (text == "today" || text == "yesterday") {
        time = localTimeAt(now - (text == "yesterday" ? 86400 : 0));
        time.hour = time.minute = time.second = 0;
    } else if (text != "now") {
        // For "-30min" unit is 3, the text from there is "min" and the result lies 30 * 60 = 1800
        // seconds back. Without a unit the search gives npos, which std::min cuts to the length so
        // that substr does not throw; the empty name is then not in the map.
        std::size_t unit = text.find_first_not_of("0123456789", 1);
        auto found = kUnits.find(text.substr(std::min(unit, text.size())));
        // unit == 1 means no digits after the sign, and unit > 7 more than six of them. So stoll
        // cannot overflow, and the largest product, 999999 days, is 86399913600 seconds. An ISO
        // date fails here as well, which lets parseTimeArgument try the next form.
        if (text.size() < 3 || text[0] != '-' || unit == 1 || unit > 7 || found == kUnits.end())
            return false;
        time = localTimeAt(now - std::stoll(text.substr(1, unit - 1)) * found->second);
    }
    key = time.key();
    return time.year != 0;
}

// The first and the last second that a time argument names: "YYYY-MM-DD", with "THH:MM" or
// "THH:MM:SS" (or a space instead of the T), or the journal's "hh:mm:ss dd.mm.yyyy".
bool parseTimeArgument(const std::string& text, int64_t& first, int64_t& last) {
    Timestamp from, to;
    // A relative time names one second, not a span: "--until today" ends at 00:00:00, while
    // today's date written out would reach to the end of the day.
    if (parseRelativeTime(text, first)) {
        last = first;
        return true;
    }
    if (parseTimestamp(text, from)) {
        first = last = from.key();
        return true;
    }
    // Testing from is enough, since to has the same date and whatever hour and minute were given.
    if (!parseIsoTime(text, from, to) || !isValidTime(from))
        return false;
    first = from.key();
    last = to.key();
    return true;
}

using Handler = std::function<bool(const std::string&)>;
using ToJournalCode = std::optional<std::string> (*)(const std::string&);

// Names must match exactly, in lower case; an unknown one leaves format as it was.
bool parseFormat(const std::string& value, Format& format) {
    static const std::map<std::string, Format> kFormats = {{"text", Format::text},
                                                           {"tsv", Format::tsv},
                                                           {"csv", Format::csv},
                                                           {"jsonl", Format::jsonl}};
    auto found = kFormats.find(value);
    if (found != kFormats.end())
        format = found->second;
    return found != kFormats.end();
}

// "descriptor" (the default) keeps reading the file once opened; "name" the file that has the
// name, as tail -F.
bool parseFollowMode(const std::string& value, Options& options) {
    // Reached only by the form with "=", as a bare --follow is found among the switches first. A
    // later --follow=descriptor takes back an earlier --follow=name or -F.
    options.follow = true;
    options.followName = value == "name";
    return value == "name" || value == "descriptor";
}

// A count of digits only, below the largest that 64 bits hold (which strtoll gives for more).
bool parseCount(const std::string& value, std::optional<int64_t>& count) {
    // This test also keeps out the blanks and signs that strtoll would accept. Zero is a valid
    // count.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long long number = std::strtoll(value.c_str(), nullptr, 10);
    if (number == LLONG_MAX)
        return false;
    count = number;
    return true;
}

// The handlers keep references to members of options, so the map must not outlive it. Each returns
// whether it could use the value, and applyValueOption words the error.
std::map<std::string, Handler> optionsWithValue(Options& options, ToJournalCode toJournalCode) {
    auto journalText = [toJournalCode](std::optional<std::string>& target) {
        // target refers to the Options member itself, so it stays valid after journalText has
        // returned. A text that toJournalCode gives no result for makes the option fail.
        return [toJournalCode, &target](const std::string& value) {
            target = toJournalCode(value);
            return target.has_value();
        };
    };
    // A time names a span of seconds: --since keeps from its first, --until up to its last.
    auto timeBound = [](std::optional<int64_t>& target, bool lastSecond) {
        return [&target, lastSecond](const std::string& value) {
            int64_t first = 0, last = 0;
            bool ok = parseTimeArgument(value, first, last);
            target = lastSecond ? last : first;
            return ok;
        };
    };
    auto lines = [&options](const std::string& value) { return parseCount(value, options.lines); };
    // The --events handler only stores the path: the comma operator makes it return true for every
    // value, and the file is not opened here.
    return {
        {"--events", [&](const std::string& value) { return options.eventsFile = value, true; }},
        {"--format", [&](const std::string& value) { return parseFormat(value, options.format); }},
        {"--event",
         [&](const std::string& value) { return parseEventList(value, options.events); }},
        {"--since", timeBound(options.since, false)},
        {"--until", timeBound(options.until, true)},
        {"--match", journalText(options.match)},
        {"--grep", journalText(options.grep)},
        {"--user", journalText(options.user)},
        {"--machine", journalText(options.machine)},
        {"--follow", [&](const std::string& value) { return parseFollowMode(value, options); }},
        {"--lines", lines},
        {"-n", lines},
    };
}

// Each name leads to the flag it sets, and no switch clears one, so repeating it changes nothing.
// --follow stands both here and among the options with a value, because its mode may be left out.
std::map<std::string, bool*> switchOptions(Options& options) {
    return {
        {"--merge", &options.merge},   {"--follow", &options.follow},
        {"-F", &options.followName},   {"--summary", &options.summary},
        {"--strict", &options.strict}, {"--ignore-case", &options.ignoreCase},
        {"-i", &options.ignoreCase},   {"--invert", &options.invert},
        {"--bom", &options.bom},       {"--help", &options.help},
        {"-h", &options.help},
    };
}

// What the options mean together, once all are read.
bool settleOptions(Options& options, std::string& error) {
    // This must come before the default for lines, or -F, which sets only followName, would not
    // get its ten lines. The default asks whether a count was given, so "-n 0" stays 0.
    options.follow |= options.followName;
    if (options.follow && !options.lines)
        options.lines = 10;
    if (options.bom && options.format != Format::csv) {
        error = "option --bom is for --format csv";
        return false;
    }
    if (!options.grep)
        return true;
    // Compiled only now because -i may follow --grep on the line, and the case flag is fixed when
    // the pattern is compiled.
    options.pattern = compileJournalPattern(*options.grep, options.ignoreCase);
    if (!options.pattern)
        error = "option --grep: not an extended regular expression";
    return options.pattern != nullptr;
}

// An option that takes a value, as NAME=VALUE or as NAME and the argument after it, which it
// moves next past.
bool applyValueOption(const std::map<std::string, Handler>& withValue,
                      const std::vector<std::string>& arguments, std::size_t& next,
                      std::string& error) {
    // next already points past the option itself, so the caller must have advanced it at least
    // once.
    const std::string& argument = arguments[next - 1];
    // Only the first "=" divides, so "--match=a=b" looks for "a=b". Short options follow the same
    // rule: "-n=20" and "-n 20" work, while "-n20" is an unknown name.
    std::size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    auto found = withValue.find(name);
    // A switch written with a value, such as --merge=x, also ends here, since this table does not
    // hold its name.
    if (found == withValue.end()) {
        error = "unknown option " + name + " (see --help)";
        return false;
    }
    std::string value;
    // "--match=" gives an empty value and leaves the next argument alone.
    if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
    } else if (next < arguments.size()) {
        // Taken whatever it begins with, which is what lets "--since -2h" work; an option name
        // standing here would be used up as the value too.
        value = arguments[next++];
    } else {
        error = "option " + name + " needs a value";
        return false;
    }
    if (!found->second(value)) {
        error = "option " + name + ": cannot use \"" + value + "\"";
        return false;
    }
    return true;
}

} // namespace

bool parseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error,
                  ToJournalCode toJournalCode) {
    const std::map<std::string, Handler> withValue = optionsWithValue(options, toJournalCode);
    const std::map<std::string, bool*> switches = switchOptions(options);
    bool optionsEnded = false;
    for (std::size_t next = 0; next < arguments.size();) {
        const std::string& argument = arguments[next++];
        // rfind from position 0 only asks whether the argument begins with "-". A lone "-" is kept
        // as a file name, and so is everything after "--", even when it looks like an option.
        if (optionsEnded || argument == "-" || argument.rfind("-", 0) != 0) {
            options.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (auto found = switches.find(argument); found != switches.end()) {
            *found->second = true;
        } else if (!applyValueOption(withValue, arguments, next, error)) {
            return false;
        }
    }
    return settleOptions(options, error);
}

} // namespace prtcat
