// The journal object and the exported print and transaction functions.
#include "protocol/journal.h"

#include "core/guard.h"
#include "core/path.h"
#include "os/os.h"
#include "protocol/event_types.h"
#include "protocol/journal_paths.h"
#include "protocol/journal_settings.h"
#include "protocol/journal_sinks.h"
#include "protocol/reader.h"
#include "protocol/record_format.h"
#include "protocol/record_line.h"
#include "protocol/syslog_sink.h"
#include "std32.h"

#include <cstdarg>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>

namespace std32 {

namespace {

// An argument list passed by reference is the platform's va_list itself. On x86-64 va_list
// carries the calling convention's attribute, which a template argument drops with a warning;
// the type is what is compared here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"
static_assert(std::is_same_v<va_list, char*>, "va_list is a char pointer on this platform");
#pragma GCC diagnostic pop

// The program's local journal, tmp\<program>.prt in the home directory; empty when the path
// would not fit.
std::string programJournalPath() {
    char programPath[kPathCapacity] = {};
    if (os::mainModulePath(programPath, sizeof programPath) == 0)
        return {};
    return localJournalPath(stdGetHomeDirectory(), programPath);
}

// The stamp field of a record of the type: "ST=" and the time when its flags ask for one.
std::string stampFieldOf(const PrtEventType& type) {
    return type.nFlags & kTimestampFlag ? std::string(record::kStampKey) + MakeTimestamp()
                                        : std::string();
}

// The journal object is the local sink: it writes the program's own journal and holds the
// shared sink beside it.
class PrtJournal : public PrtSink {
  public:
    PrtJournal(std::string tableFilePath, std::string profilePath)
        : shared_(std::move(profilePath)), tableFilePath_(std::move(tableFilePath)) {}

    void LoadEventTypes() {
        std::string bytes;
        // A table that cannot be read loads as what was read of it: nothing when it cannot be
        // opened.
        if (!tableFilePath_.empty())
            std::ignore = os::readFileBytes(tableFilePath_.c_str(), bytes);
        table_.LoadEventTypes(bytes, [this](int32_t number, std::string_view message) {
            defineSyslogMessage(number, message);
        });
        nRecordSeq_ = 0;
    }

    bool PrintEvent(tagStdPrtEvent* event, char*& arguments) {
        if (!event)
            return false;
        int32_t number = table_.FindEventType(event);
        if (number < 0) {
            number = table_.RegisterEventType(event);
            if (number >= 1)
                defineSyslogMessage(number, event->pszText);
        }
        return number >= 1 && printRecord(number, arguments);
    }

    // Only the system types and the numbers of the table file are printed by number.
    bool PrintSysEvent(int32_t number, char*& arguments) {
        if (number < 1 || number > EventTypeTable::kFixedEvnCount) {
            // The source line is part of the entry that callers have always seen.
            stdSetError(1, "EvnNo<0 || EvnNo > (nSysEvnCount+1)", "std32/protocol/journal.cpp", 172,
                        0);
            return false;
        }
        return printRecord(number, arguments);
    }

    bool Lock() override { return true; }
    bool Prepare() override { return true; }
    bool WriteLine(const std::string& line) override {
        return appendToLocalJournal(programJournalPath(), line);
    }
    bool Unlock() override { return true; }
    int32_t SinkKind() const override { return 65536; }

  private:
    // The collector's messages show a type's text, which the table keeps only as a template.
    void defineSyslogMessage(int32_t number, std::string_view message) {
        syslog_.defineMessage(number, message, table_.row(number).strTemplate);
    }

    bool printRecord(int32_t number, char*& arguments) {
        int32_t index = tableIndexOf(number);
        std::string parameters;
        return FormatParams(index, arguments, parameters) && WriteRecord(index, parameters);
    }

    bool FormatParams(int32_t index, char*& arguments, std::string& out) {
        return formatParameters(table_.rowAt(index).strTemplate, arguments, out);
    }

    // Both journal files get the line; a failure of one never keeps it from the other, and the
    // sequence advances whatever happened.
    bool WriteRecord(int32_t index, const std::string& parameters) {
        int32_t number = journalNumberOf(index);
        std::string line =
            recordLine(nRecordSeq_, number, stampFieldOf(table_.rowAt(index)), parameters);
        bool written = guarded(false, [&] { return WriteLine(line); });
        shared_.Prepare();
        shared_.WriteLine(line);
        guarded([&] { syslog_.send(nRecordSeq_, number, parameters, shared_.settingsReread()); });
        ++nRecordSeq_;
        return written;
    }

    PrtSharedSink shared_;
    SyslogSink syslog_;
    EventTypeTable table_;
    std::string tableFilePath_;
    int32_t nRecordSeq_ = 0;
};

std::unique_ptr<PrtJournal> journal;
// Held open from StdLoad to StdUnload: it makes sure the local journal exists, and keeps it
// from being deleted while the program runs, since a deleted journal could not be opened
// again for the later records.
os::AppendFile* startupStream = nullptr;
// Lives outside the journal object: it survives StdUnload and a second StdLoad.
int32_t nTransactionDepth = 0;

void closeStartupStream() {
    if (startupStream)
        os::closeAppendFile(startupStream);
    startupStream = nullptr;
}

long printTransaction(const char* phase, const char* user, const char* process) {
    return stdSysPrt(record::kTransactionEvent, phase, computerName().c_str(), process, user);
}

} // namespace

std::string computerName() {
    char name[os::kComputerNameCapacity] = {};
    return os::computerName(name) ? name : "";
}

int setUpJournal(const char* profilePath) {
    int wentHome = stdGoToHomeDirectory();
    closeStartupStream();
    journal.reset();
    // The path is made inside the guard as well: without memory for it there is no start-up
    // stream, and nothing leaves StdLoad.
    try {
        startupStream = os::openKeepingName(programJournalPath().c_str());
        journal = std::make_unique<PrtJournal>(journalPathSetting("EvnTablePath"), profilePath);
        journal->LoadEventTypes();
    } catch (const std::bad_alloc&) {
        journal.reset();
    }
    return wentHome;
}

void releaseJournal() {
    resetParseState();
    closeStartupStream();
    journal.reset();
}

} // namespace std32

long stdPrt(tagStdPrtEvent* event, char*& arguments) {
    if (std32::journal)
        std32::guarded([&] { std32::journal->PrintEvent(event, arguments); });
    return 1;
}

long stdPrt(tagStdPrtEvent* event, ...) {
    va_list arguments;
    va_start(arguments, event);
    stdPrt(event, arguments);
    va_end(arguments);
    return 1;
}

long stdSysPrt(long number, char*& arguments) {
    if (std32::journal)
        std32::guarded(
            [&] { std32::journal->PrintSysEvent(static_cast<int32_t>(number), arguments); });
    return 1;
}

long stdSysPrt(long number, ...) {
    va_list arguments;
    va_start(arguments, number);
    stdSysPrt(number, arguments);
    va_end(arguments);
    return 1;
}

extern "C" {

long stdPrtStartTransaction(const char* pszUser, const char* pszProcess) {
    ++std32::nTransactionDepth;
    std32::guarded(
        [&] { std32::printTransaction(std32::record::kStartPhase, pszUser, pszProcess); });
    return 1;
}

long stdPrtEndTransaction(const char* pszUser, const char* pszProcess) {
    if (std32::nTransactionDepth <= 0)
        return 0;
    std32::guarded([&] { std32::printTransaction(std32::record::kEndPhase, pszUser, pszProcess); });
    --std32::nTransactionDepth;
    return 1;
}

// A rolled-back transaction keeps its start record and gets no end record.
long stdPrtRollback(void) {
    if (std32::nTransactionDepth <= 0)
        return 0;
    --std32::nTransactionDepth;
    return 1;
}

} // extern "C"
