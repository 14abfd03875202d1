#include "tools/prtcat/prtcat.h"

#include "tools/prtcat/event_messages.h"
#include "tools/prtcat/platform.h"
#include "tools/prtcat/record_line_reader.h"
#include "tools/prtcat/record_writer.h"
#include "tools/prtcat/windows_cyrillic.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <thread>

namespace prtcat {

namespace {

// How often --follow looks for appended records.
constexpr auto kFollowInterval = std::chrono::milliseconds(200);
// The transaction records: type 3, fields "Начало" or "Завершение", machine, process, user.
constexpr int32_t kTransactionEvent = 3;
constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();
// A start record whose transaction was rolled back has no end record, so a long journal can
// hold any number of open transactions; beyond this many, the oldest are forgotten and memory
// stays flat.
constexpr std::size_t kMostOpenTransactions = 1024;

struct Owner {
    std::string machine;
    std::string user;
};

// One line read from a journal, held until it is handled.
struct Line {
    std::string_view text;
    int64_t number = 0;
    bool isRecord = false;
    RecordLine record;
};

struct Input {
    std::string name;
    std::string shownName;
    int descriptor = -1;
    std::unique_ptr<LineReader> reader;
    bool done = false;
    bool held = false;
    Line line;
    // The time of the last stamped record, which the records after it take when they have
    // none of their own.
    int64_t lastTime = kNoTime;
    // The open transactions, innermost last.
    std::deque<Owner> transactions;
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
          startWord_(*windowsCyrillicFromUtf8("Начало")),
          endWord_(*windowsCyrillicFromUtf8("Завершение")) {}

    int run();

  private:
    bool loadMessages();
    void open(const std::string& name);
    bool fetch(Input& input, bool takeUnfinished);
    void handle(Input& input);
    void handleRecord(Input& input, const RecordLine& record, int64_t lineNumber);
    const Owner* ownerOf(Input& input, const RecordLine& record);
    bool contains(std::string_view needle) const;
    void showEach(bool takeUnfinished);
    void showMerged(bool takeUnfinished);
    void follow();
    void printSummary();
    int64_t orderOf(const Input& input) const;

    const Options& options_;
    EventMessages messages_;
    RecordWriter writer_;
    std::string startWord_;
    std::string endWord_;
    std::vector<std::unique_ptr<Input>> inputs_;
    std::vector<std::string_view> fields_;
    std::string message_;
    Owner named_;
    Counts counts_;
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

int64_t dayOf(int64_t time) {
    // Timestamp::key: the day is what remains after hours, minutes and seconds.
    return time == kNoTime ? kNoTime : time / (24 * 60 * 61);
}

} // namespace

int Journals::run() {
    if (!loadMessages())
        return 2;
    if (options_.files.empty())
        open("-");
    for (const std::string& name : options_.files)
        open(name);
    if (!options_.summary)
        writer_.header();
    if (options_.merge)
        showMerged(!options_.follow);
    else
        showEach(!options_.follow);
    if (options_.follow && !stopped_)
        follow();
    if (options_.summary && !stopped_)
        printSummary();
    if (!writer_.flush()) {
        std::fprintf(stderr, "prtcat: cannot write the output\n");
        return 2;
    }
    if (stopped_)
        return 1;
    return unreadable_ ? 2 : 0;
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

void Journals::open(const std::string& name) {
    auto input = std::make_unique<Input>();
    input->name = name;
    input->shownName = writer_.shownFileName(name);
    input->descriptor = name == "-" ? platform::kStandardInput : platform::openForReading(name);
    if (input->descriptor < 0) {
        reportError("cannot open", name);
        unreadable_ = true;
        return;
    }
    Input* reading = input.get();
    input->reader = std::make_unique<LineReader>([this, reading](char* buffer, std::size_t size) {
        long got = platform::readSome(reading->descriptor, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        reportError("cannot read", reading->name);
        unreadable_ = true;
        reading->done = true;
        return std::size_t{0};
    });
    inputs_.push_back(std::move(input));
}

// Reads the input's next line into its held line. At the end of what the file holds, an
// unfinished last line is taken only when takeUnfinished is set; otherwise it waits for the
// rest of it.
bool Journals::fetch(Input& input, bool takeUnfinished) {
    if (input.held)
        return true;
    if (input.done)
        return false;
    LineReader::Result result = input.reader->next(input.line.text);
    if (result == LineReader::Result::end && takeUnfinished && !input.done)
        result = input.reader->rest(input.line.text);
    if (result == LineReader::Result::end) {
        if (takeUnfinished)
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
    } else {
        writer_.notRecord(input.shownName, line.number, line.text);
    }
}

void Journals::handleRecord(Input& input, const RecordLine& record, int64_t lineNumber) {
    if (record.stamped)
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
    if (options_.match) {
        message_.clear();
        messages_.render(record.event, fields_, message_);
        if (!contains(*options_.match))
            return;
    }
    if (options_.summary) {
        ++counts_.byEvent[record.event];
        ++counts_.byDay[dayOf(input.lastTime)];
        return;
    }
    writer_.record(input.shownName, lineNumber, record, messages_, fields_);
}

// A record belongs to the innermost transaction open in its file; a transaction record
// names its own machine and user. A new run of the program, whose sequence starts again at
// 0, has no transaction open yet.
const Owner* Journals::ownerOf(Input& input, const RecordLine& record) {
    if (record.sequence == 0)
        input.transactions.clear();
    if (record.event != kTransactionEvent || fields_.size() < 4)
        return input.transactions.empty() ? nullptr : &input.transactions.back();
    named_ = {std::string(fields_[1]), std::string(fields_[3])};
    if (fields_[0] == startWord_) {
        input.transactions.push_back(named_);
        if (input.transactions.size() > kMostOpenTransactions)
            input.transactions.pop_front();
    } else if (fields_[0] == endWord_ && !input.transactions.empty())
        input.transactions.pop_back();
    return &named_;
}

bool Journals::contains(std::string_view needle) const {
    if (message_.find(needle) != std::string::npos)
        return true;
    for (std::string_view field : fields_) {
        if (field.find(needle) != std::string_view::npos)
            return true;
    }
    return false;
}

void Journals::showEach(bool takeUnfinished) {
    for (auto& input : inputs_) {
        while (!stopped_ && fetch(*input, takeUnfinished))
            handle(*input);
    }
}

int64_t Journals::orderOf(const Input& input) const {
    const Line& line = input.line;
    return line.isRecord && line.record.stamped ? line.record.time.key() : input.lastTime;
}

// Each journal is in its own time order, as it was written: the merge takes the earliest of
// the files' next records, and the file named first on a tie. It holds one line per file.
void Journals::showMerged(bool takeUnfinished) {
    while (!stopped_) {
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

// Reads what is appended, in the order it comes; a line is shown once it is whole.
void Journals::follow() {
    while (!stopped_ && writer_.flush()) {
        bool read = false;
        for (auto& input : inputs_) {
            while (!stopped_ && fetch(*input, false)) {
                handle(*input);
                read = true;
            }
        }
        if (!read)
            std::this_thread::sleep_for(kFollowInterval);
    }
}

void Journals::printSummary() {
    char line[128];
    writer_.plain("event  records  message\n");
    for (const auto& [event, count] : counts_.byEvent) {
        std::snprintf(line, sizeof line, "  %03d  %7lld  ", static_cast<int>(event),
                      static_cast<long long>(count));
        writer_.plain(line);
        writer_.plain(utf8FromWindowsCyrillic(messages_.text(event)));
        writer_.plain("\n");
    }
    writer_.plain("\nday         records\n");
    for (const auto& [day, count] : counts_.byDay) {
        if (day == kNoTime) {
            std::snprintf(line, sizeof line, "no time     %7lld\n", static_cast<long long>(count));
        } else {
            int64_t rest = day;
            int dayOfMonth = static_cast<int>(rest % 32);
            rest /= 32;
            int month = static_cast<int>(rest % 13);
            int year = static_cast<int>(rest / 13);
            std::snprintf(line, sizeof line, "%04d-%02d-%02d  %7lld\n", year, month, dayOfMonth,
                          static_cast<long long>(count));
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
