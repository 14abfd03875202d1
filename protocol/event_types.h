// The event-type table of the journal: the built-in system types, the user types of the
// table file, and the types that callers describe at run time.
#pragma once

#include "std32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace std32 {

// Bit of the type flags that asks for a time stamp in every record of the type.
constexpr int32_t kTimestampFlag = 4;

// Writes into out the conversions of the message text, each led by a TAB, and returns their
// number; "%%" is a literal percent sign, no conversion. out needs at least twice the text's
// length plus one byte.
int MakeParamTemplate(const char* text, char* out);

// True when the format holds a conversion that outside input must never bring to the
// formatter: one that writes through its argument (%n), takes its width or precision from an
// argument (*), or asks for a width or precision the formatting buffer cannot hold.
bool refusedTableFormat(std::string_view format);

struct PrtEventType {
    std::string strTemplate;
    int32_t nFlags = 0;
    int32_t nParams = 0;

    // Fills the row from a caller's description; false, row unchanged, when the description
    // has no text or its text no conversion.
    bool SetFromEvent(const tagStdPrtEvent* event);
};

// The lines of an event-type table file's bytes, by the one rule the library and its readers
// share: CR, LF and CR LF each end a line, a leading UTF-8 byte-order mark is no part of the
// first line, and the file ends at its first 0x1A byte (Ctrl-Z, as the run-time's text mode has
// always read it). The texts stay in the journal's code page.
std::vector<std::string_view> tableFileLines(std::string_view fileBytes);

// Told the journal number and message text of each type that fills a row while the table is
// loaded: the system types, then each table-file line that defines one (a later line for the
// same number comes later). For readers that show the messages themselves.
using DefinedTypeObserver = std::function<void(int32_t number, std::string_view text)>;

// Records and callers name an event type by its journal number (1, 2, ...), the table and the
// writer's operations by its index (0, 1, ...); these two are the only conversion between them.
constexpr int32_t tableIndexOf(int32_t number) {
    return number - 1;
}
constexpr int32_t journalNumberOf(int32_t index) {
    return index + 1;
}

class EventTypeTable {
  public:
    static constexpr int32_t kSysEvnCount = 12;
    // Numbers up to this one belong to the system types and the table file; registration
    // hands out the numbers after it.
    static constexpr int32_t kFixedEvnCount = 200;

    // Starts again with the system types and rows up to number 200; the bytes of the table
    // file (lines of number, TAB, message text, split by tableFileLines) add the user types.
    void LoadEventTypes(std::string_view tableFileBytes, const DefinedTypeObserver& defined = {});

    // The record's journal number when its row matches the description, otherwise -1.
    int32_t FindEventType(const tagStdPrtEvent* event) const;
    // The new journal number (also written into a record whose number is 0), or 0 when the
    // description is unusable.
    int32_t RegisterEventType(tagStdPrtEvent* event);

    // The row of journal number n, and the row at a table index; callers check them first.
    const PrtEventType& row(int32_t n) const { return rowAt(tableIndexOf(n)); }
    const PrtEventType& rowAt(int32_t index) const { return rows_[index]; }
    int32_t lastEvnNo() const { return lastEvnNo_; }
    int32_t sysEvnCount() const { return nSysEvnCount_; }
    int32_t loadedRowCount() const { return loadedRows_; }

  private:
    void applyTableLine(std::string_view line, const DefinedTypeObserver& defined);
    PrtEventType& editableRow(int32_t n) { return rows_[tableIndexOf(n)]; }

    std::vector<PrtEventType> rows_;
    int32_t nSysEvnCount_ = 0;
    int32_t loadedRows_ = 0;
    int32_t lastEvnNo_ = 0;
};

} // namespace std32
