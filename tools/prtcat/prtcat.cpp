#include "tools/prtcat/prtcat.h"

#include "protocol/record_format.h"
#include "tools/prtcat/event_messages.h"
#include "tools/prtcat/journal_pattern.h"
#include "tools/prtcat/platform.h"
#include "tools/prtcat/record_line_reader.h"
#include "tools/prtcat/record_writer.h"
#include "tools/prtcat/windows_cyrillic.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace prtcat {

namespace {

using std32::record::kEndPhase;
using std32::record::kMachineField;
using std32::record::kPhaseField;
using std32::record::kProcessField;
using std32::record::kStartPhase;
using std32::record::kTransactionEvent;
using std32::record::kTransactionFieldCount;
using std32::record::kUserField;

// How often --follow looks for appended records.
constexpr auto kFollowInterval = std::chrono::milliseconds(200);
constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();
// A start record whose transaction was rolled back has no end record, so a long journal can
// hold any number of open transactions; beyond this many, the oldest are forgotten and memory
// stays flat.
constexpr std::size_t kMostOpenTransactions = 1024;
constexpr std::size_t kSingleFileReadAhead = 1 << 20;

struct Owner {
    std::string machine;
    std::string process;
    std::string user;

    bool sameProgram(const Owner& other) const {
        return machine == other.machine && process == other.process;
    }
};

// One line read from a journal, held until it is handled.
struct Line {
    std::string_view text;
    int64_t number = 0;
    bool isRecord = false;
    RecordLine record;
};

// A line of the last ones of a file (-n), kept until the file's end is reached.
struct Input;
struct KeptLine {
    const Input* from = nullptr;
    std::string text;
    int64_t number = 0;
    bool isRecord = false;
};

struct Input {
    std::string name;
    std::string shownName;
    int descriptor = -1;
    // A pipe, a terminal or standard input, unlike a named regular file, is over at its end.
    bool regular = true;
    // The bytes read from the file, which a file cut shorter than that has been truncated.
    int64_t offset = 0;
    std::unique_ptr<LineReader> reader;
    bool done = false;
    bool held = false;
    // Whether the lines shown are kept, as only the last ones (-n) are to be shown.
    bool keepingLast = false;
    Line line;
    // The time of the last stamped record, which the records after it take when they have
    // none of their own.
    int64_t lastTime = kNoTime;
    // The open transactions, innermost last.
    std::deque<Owner> transactions;
    // Whether the file is seen to be a shared journal: its transaction records name more than
    // one program (machine and process), or its sequence numbers are interleaved.
    bool shared = false;
    std::optional<Owner> firstProgram;
    int32_t lastSequence = -1;
};

struct Counts {
    std::map<int32_t, int64_t> byEvent;
    std::map<int64_t, int64_t> byDay;
    int64_t notRecords = 0;
};

class Journals {
  public:
    explicit Journals(const Options& options)
        : options_(options), writer_(options.format, stdout, options.files.size() > 1),
          startWord_(*windowsCyrillicFromUtf8(kStartPhase)),
          endWord_(*windowsCyrillicFromUtf8(kEndPhase)) {
        writer_.writeThrough(platform::consoleWriter());
        timed_ = options.since || options.until || options.merge || options.summary;
    }

    int run();

  private:
    bool loadMessages();
    void addInputs();
    void showAllMerged(bool takeUnfinished);
    bool attach(Input& input, bool quiet);
    void startReading(Input& input);
    void detach(Input& input);
    std::size_t readInto(Input& input, char* buffer, std::size_t size);
    bool halted() const { return stopped_ || writer_.failed(); }
    bool fetch(Input& input, bool takeUnfinished);
    void handle(Input& input);
    void handleRecord(Input& input, const RecordLine& record, int64_t lineNumber);
    const Owner* ownerOf(Input& input, const RecordLine& record);
    void endTransaction(std::deque<Owner>& open) const;
    void startRun(Input& input, bool transactionRecord);
    void notePrograms(Input& input) const;
    bool matchesText(const RecordLine& record);
    template <typename Test> bool anyText(Test test) const;
    bool keepForLast(Input& input);
    void showKept();
    void showEach(bool takeUnfinished);
    void showMerged(bool takeUnfinished);
    void follow();
    bool anyFollowed() const;
    bool drain(Input& input);
    void watch(Input& input);
    void restart(Input& input, const char* why);
    void printSummary();
    int64_t orderOf(const Input& input) const;

    const Options& options_;
    EventMessages messages_;
    RecordWriter writer_;
    std::string startWord_;
    std::string endWord_;
    std::vector<std::unique_ptr<Input>> inputs_;
    std::deque<KeptLine> last_;
    std::vector<std::string_view> fields_;
    std::string message_;
    Owner named_;
    Counts counts_;
    // Whether the records' times are compared (the time filters, --merge, --summary).
    bool timed_ = false;
    bool unreadable_ = false;
    bool stopped_ = false;
};

void reportError(const std::string& what, const std::string& name) {
    std::fprintf(stderr, "prtcat: %s %s: %s\n", what.c_str(), name.c_str(), std::strerror(errno));
}

// The table file's bytes as they are: the table splits them into lines as the journal does.
bool readTableFile(const std::string& path, std::string& text) {
    int descriptor = platform::openForReading(path);
    if (descriptor < 0)
        return false;
    char chunk[65536];
    long got = 0;
    while ((got = platform::readSome(descriptor, chunk, sizeof chunk)) > 0)
        text.append(chunk, got);
    int readError = errno;
    platform::closeFile(descriptor);
    errno = readError;
    return got == 0;
}

// The time key of the day's first second.
int64_t dayOf(int64_t time) {
    if (time == kNoTime)
        return kNoTime;
    Timestamp day = Timestamp::fromKey(time);
    day.hour = day.minute = day.second = 0;
    return day.key();
}

} // namespace

int Journals::run() {
    if (!loadMessages())
        return 2;
    addInputs();
    if (!options_.summary && options_.bom)
        writer_.plain("\xEF\xBB\xBF");
    if (!options_.summary)
        writer_.header();
    if (options_.merge)
        showAllMerged(!options_.follow);
    else
        showEach(!options_.follow);
    if (options_.follow && !halted())
        follow();
    if (options_.summary && !halted())
        printSummary();
    if (!writer_.flush()) {
        std::fprintf(stderr, "prtcat: cannot write the output: %s\n",
                     std::strerror(writer_.error()));
        return 2;
    }
    if (stopped_)
        return 1;
    return unreadable_ ? 2 : 0;
}

void Journals::addInputs() {
    std::vector<std::string> names = options_.files;
    if (names.empty())
        names.push_back("-");
    for (const std::string& name : names) {
        inputs_.push_back(std::make_unique<Input>());
        inputs_.back()->name = name;
        inputs_.back()->shownName = writer_.shownFileName(platform::fileNameAsUtf8(name));
        // Merging and following read the files side by side; otherwise they are read one by
        // one, each open only while it is read.
        if (options_.merge || options_.follow)
            attach(*inputs_.back(), false);
    }
}

// With -n, the last lines of the merged stream.
void Journals::showAllMerged(bool takeUnfinished) {
    for (auto& input : inputs_)
        input->keepingLast = options_.lines.has_value();
    showMerged(takeUnfinished);
    showKept();
}

bool Journals::loadMessages() {
    if (!options_.eventsFile)
        return true;
    std::string text;
    if (!readTableFile(*options_.eventsFile, text)) {
        reportError("cannot read the event-type table", *options_.eventsFile);
        return false;
    }
    messages_ = EventMessages(text);
    return true;
}

bool Journals::attach(Input& input, bool quiet) {
    input.descriptor =
        input.name == "-" ? platform::kStandardInput : platform::openForReading(input.name);
    if (input.descriptor < 0) {
        if (!quiet)
            reportError("cannot open", input.name);
        unreadable_ |= !quiet;
        return false;
    }
    startReading(input);
    return true;
}

// Reads the input from where its descriptor is, with nothing held.
void Journals::startReading(Input& input) {
    input.regular = input.name != "-" && platform::isRegularFile(input.descriptor);
    input.done = false;
    input.offset = 0;
    Input* reading = &input;
    // One file at a time may read far ahead; files read side by side keep small buffers.
    std::size_t readAhead =
        options_.merge || options_.follow ? LineReader::kInitialCapacity : kSingleFileReadAhead;
    input.reader = std::make_unique<LineReader>(
        [this, reading](char* buffer, std::size_t size) {
            return readInto(*reading, buffer, size);
        },
        readAhead);
}

void Journals::detach(Input& input) {
    if (input.descriptor > platform::kStandardInput)
        platform::closeFile(input.descriptor);
    input.descriptor = -1;
    input.reader.reset();
    input.done = false;
}

// A read of a pipe may wait for its writer: what is formatted so far goes out first, so that
// a pipeline shows each record as it comes.
std::size_t Journals::readInto(Input& input, char* buffer, std::size_t size) {
    if (!input.regular && !writer_.flush())
        return 0;
    long got = platform::readSome(input.descriptor, buffer, size);
    if (got >= 0) {
        input.offset += got;
        return static_cast<std::size_t>(got);
    }
    reportError("cannot read", input.name);
    unreadable_ = true;
    input.done = true;
    return 0;
}

// Reads the input's next line into its held line. At the end of what the file holds, an
// unfinished last line is taken only when takeUnfinished is set; otherwise it waits for the
// rest of it.
bool Journals::fetch(Input& input, bool takeUnfinished) {
    if (input.held)
        return true;
    if (input.done || !input.reader)
        return false;
    // Nothing more can come from a pipe once it is at its end.
    bool final = takeUnfinished || !input.regular;
    LineReader::Result result = input.reader->next(input.line.text);
    if (result == LineReader::Result::end && final && !input.done)
        result = input.reader->rest(input.line.text);
    if (result == LineReader::Result::end) {
        if (final)
            input.done = true;
        return false;
    }
    input.line.number = input.reader->lineNumber();
    input.line.isRecord =
        result == LineReader::Result::line && parseRecordLine(input.line.text, input.line.record);
    input.held = true;
    return true;
}

void Journals::handle(Input& input) {
    input.held = false;
    const Line& line = input.line;
    if (line.isRecord) {
        handleRecord(input, line.record, line.number);
        return;
    }
    if (options_.strict) {
        std::fprintf(stderr, "prtcat: %s:%lld: not a record\n", input.name.c_str(),
                     static_cast<long long>(line.number));
        stopped_ = true;
    } else if (options_.summary) {
        ++counts_.notRecords;
    } else if (!keepForLast(input)) {
        writer_.notRecord(input.shownName, line.number, line.text);
    }
}

void Journals::handleRecord(Input& input, const RecordLine& record, int64_t lineNumber) {
    if (record.stamped && timed_)
        input.lastTime = record.time.key();
    splitFields(record.parameters, fields_);
    // Transactions are followed only for the filters that ask for their owner.
    const Owner* owner = options_.user || options_.machine ? ownerOf(input, record) : nullptr;
    if (!options_.events.empty() && options_.events.count(record.event) == 0)
        return;
    if ((options_.since && (input.lastTime == kNoTime || input.lastTime < *options_.since)) ||
        (options_.until && (input.lastTime == kNoTime || input.lastTime > *options_.until)))
        return;
    if ((options_.user && (!owner || owner->user != *options_.user)) ||
        (options_.machine && (!owner || owner->machine != *options_.machine)))
        return;
    if ((options_.match || options_.pattern) && !matchesText(record))
        return;
    if (options_.summary) {
        ++counts_.byEvent[record.event];
        ++counts_.byDay[dayOf(input.lastTime)];
        return;
    }
    if (!keepForLast(input))
        writer_.record(input.shownName, lineNumber, record, messages_, fields_);
}

// Whether the test holds for the rendered message or for one of the fields.
template <typename Test> bool Journals::anyText(Test test) const {
    if (test(message_))
        return true;
    for (std::string_view field : fields_) {
        if (test(field))
            return true;
    }
    return false;
}

// --match and --grep look at the message and at each field.
bool Journals::matchesText(const RecordLine& record) {
    message_.clear();
    messages_.render(record.event, fields_, message_);
    auto contains = [this](std::string_view text) {
        return text.find(*options_.match) != std::string_view::npos;
    };
    auto matches = [this](std::string_view text) {
        return searchJournalText(*options_.pattern, text);
    };
    if (options_.match && !anyText(contains))
        return false;
    return !options_.pattern || anyText(matches) != options_.invert;
}

// While the last lines of a file are being found (-n), the input's line, to be shown, is kept
// instead; true when it is.
bool Journals::keepForLast(Input& input) {
    if (!input.keepingLast)
        return false;
    if (*options_.lines == 0)
        return true;
    if (last_.size() == static_cast<std::size_t>(*options_.lines))
        last_.pop_front();
    const Line& line = input.line;
    last_.push_back({&input, std::string(line.text), line.number, line.isRecord});
    return true;
}

// The kept lines shown, in their order; what comes after them is shown at once.
void Journals::showKept() {
    for (auto& input : inputs_)
        input->keepingLast = false;
    for (const KeptLine& kept : last_) {
        if (!kept.isRecord) {
            writer_.notRecord(kept.from->shownName, kept.number, kept.text);
            continue;
        }
        RecordLine record;
        parseRecordLine(kept.text, record);
        splitFields(record.parameters, fields_);
        writer_.record(kept.from->shownName, kept.number, record, messages_, fields_);
    }
    last_.clear();
}

// A record belongs to the innermost transaction open in its file; a transaction record
// names its own machine, process and user.
const Owner* Journals::ownerOf(Input& input, const RecordLine& record) {
    bool transactionRecord =
        record.event == kTransactionEvent && fields_.size() >= kTransactionFieldCount;
    input.shared |= record.sequence != 0 && input.lastSequence >= 0 &&
                    record.sequence != input.lastSequence + 1;
    input.lastSequence = record.sequence;
    if (transactionRecord)
        named_ = {std::string(fields_[kMachineField]), std::string(fields_[kProcessField]),
                  std::string(fields_[kUserField])};
    if (record.sequence == 0)
        startRun(input, transactionRecord);
    if (!transactionRecord)
        return input.transactions.empty() ? nullptr : &input.transactions.back();
    notePrograms(input);
    if (fields_[kPhaseField] == startWord_) {
        input.transactions.push_back(named_);
        if (input.transactions.size() > kMostOpenTransactions)
            input.transactions.pop_front();
    } else if (fields_[kPhaseField] == endWord_) {
        endTransaction(input.transactions);
    }
    return &named_;
}

// An end record closes the innermost open start of its machine and user, and the starts
// opened inside it, which were rolled back; an end that matches no open start closes none.
void Journals::endTransaction(std::deque<Owner>& open) const {
    for (auto start = open.rbegin(); start != open.rend(); ++start) {
        if (start->machine == named_.machine && start->user == named_.user) {
            open.erase(std::prev(start.base()), open.end());
            return;
        }
    }
}

// A new run of a program, whose sequence starts again at 0, has no transaction open: those
// its previous run left open are over. A transaction record names the program; another
// record does not, so it ends them only in what is not seen to be a shared journal.
void Journals::startRun(Input& input, bool transactionRecord) {
    std::deque<Owner>& open = input.transactions;
    if (transactionRecord) {
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [this](const Owner& owner) { return owner.sameProgram(named_); }),
                   open.end());
    } else if (!input.shared) {
        open.clear();
    }
}

void Journals::notePrograms(Input& input) const {
    if (!input.firstProgram)
        input.firstProgram = named_;
    input.shared |= !input.firstProgram->sameProgram(named_);
}

void Journals::showEach(bool takeUnfinished) {
    for (auto& input : inputs_) {
        if (!options_.follow && !attach(*input, false))
            continue;
        input->keepingLast = options_.lines.has_value();
        while (!halted() && fetch(*input, takeUnfinished))
            handle(*input);
        showKept();
        if (!options_.follow)
            detach(*input);
    }
}

int64_t Journals::orderOf(const Input& input) const {
    const Line& line = input.line;
    return line.isRecord && line.record.stamped ? line.record.time.key() : input.lastTime;
}

// Each journal is in its own time order, as it was written: the merge takes the earliest of
// the files' next records, and the file named first on a tie. It holds one line per file.
void Journals::showMerged(bool takeUnfinished) {
    while (!halted()) {
        Input* earliest = nullptr;
        for (auto& input : inputs_) {
            if (fetch(*input, takeUnfinished) &&
                (!earliest || orderOf(*input) < orderOf(*earliest)))
                earliest = input.get();
        }
        if (!earliest)
            return;
        handle(*earliest);
    }
}

// Reads what is appended, in the order it comes; a line is shown once it is whole. It ends
// when no file is left that can grow.
void Journals::follow() {
    while (!halted() && writer_.flush() && anyFollowed()) {
        bool read = false;
        for (auto& input : inputs_) {
            read |= drain(*input);
            if (!input->done)
                watch(*input);
        }
        if (!read && writer_.flush())
            std::this_thread::sleep_for(kFollowInterval);
    }
}

// Following by name waits also for a file that is not there (yet, or again).
bool Journals::anyFollowed() const {
    for (const auto& input : inputs_) {
        if (!input->done && (input->descriptor >= 0 || options_.followName))
            return true;
    }
    return false;
}

bool Journals::drain(Input& input) {
    bool read = false;
    while (!halted() && fetch(input, false)) {
        handle(input);
        read = true;
    }
    return read;
}

// Notices a file cut shorter than what was read (copy and truncate) and, following by name, a
// file renamed or deleted and made anew: both are read again from their start.
void Journals::watch(Input& input) {
    if (input.descriptor < 0) {
        if (options_.followName && attach(input, true))
            std::fprintf(stderr, "prtcat: %s has appeared; following it\n", input.name.c_str());
        return;
    }
    if (!input.regular)
        return;
    if (options_.followName && platform::replacedSince(input.name, input.descriptor)) {
        restart(input, "has been replaced; following the new file");
        detach(input);
        attach(input, true);
    } else if (platform::sizeOf(input.descriptor) < input.offset) {
        restart(input, "file truncated");
        if (platform::rewind(input.descriptor))
            startReading(input);
    }
}

// Shows what is held of an unfinished last line, since no more of it will come, and says
// why the file is read again.
void Journals::restart(Input& input, const char* why) {
    while (!halted() && fetch(input, true))
        handle(input);
    std::fprintf(stderr, "prtcat: %s: %s\n", input.name.c_str(), why);
    input.lastTime = kNoTime;
    input.transactions.clear();
    input.shared = false;
    input.firstProgram.reset();
    input.lastSequence = -1;
}

void Journals::printSummary() {
    char line[128];
    writer_.plain("event  records  message\n");
    for (const auto& [event, count] : counts_.byEvent) {
        std::snprintf(line, sizeof line, "  %03d  %7lld  ", static_cast<int>(event),
                      static_cast<long long>(count));
        writer_.plain(line);
        writer_.plain(RecordWriter::terminalText(messages_.text(event)));
        writer_.plain("\n");
    }
    writer_.plain("\nday         records\n");
    for (const auto& [day, count] : counts_.byDay) {
        if (day == kNoTime) {
            std::snprintf(line, sizeof line, "no time     %7lld\n", static_cast<long long>(count));
        } else {
            Timestamp time = Timestamp::fromKey(day);
            std::snprintf(line, sizeof line, "%04d-%02d-%02d  %7lld\n", time.year, time.month,
                          time.day, static_cast<long long>(count));
        }
        writer_.plain(line);
    }
    std::snprintf(line, sizeof line, "\nlines that are not records: %lld\n",
                  static_cast<long long>(counts_.notRecords));
    writer_.plain(line);
}

int run(const Options& options) {
    Journals journals(options);
    return journals.run();
}

} // namespace prtcat
