// The record line of a journal as the writer puts it and the readers take it apart: "#"
// sequence, TAB, "Evn=" number, TAB, the stamp field ("ST=" and a time stamp, or empty), then
// the parameter fields, each led by a TAB.
//
// Every name here has internal linkage, so that each unit's texts are in that unit's own
// execution character set: the library's units that write the phase words are compiled in the
// journal's code page, and a unit compiled in UTF-8 converts them before it compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace std32::record {

constexpr char kSequenceMark = '#';
constexpr char kFieldSeparator = '\t';
constexpr std::string_view kEventKey = "Evn=";
constexpr std::string_view kStampKey = "ST=";
// The sequence and the event number as printf writes them.
constexpr const char* kSequenceFormat = "%05i";
constexpr const char* kEventFormat = "%03i";

// The stamp, "hh:mm:ss dd.mm.yyyy", is the writer's local time: printed by kStampFormat, read
// at the fixed places below.
constexpr std::string_view kStampLayout = "hh:mm:ss dd.mm.yyyy";
constexpr const char* kStampFormat = "%02i:%02i:%02i %02i.%02i.%04i";
constexpr std::size_t kStampLength = kStampLayout.size();

// Where one number of the stamp stands, and its digits.
struct StampPart {
    std::size_t at;
    std::size_t width;
};
constexpr StampPart kStampHour{0, 2};
constexpr StampPart kStampMinute{3, 2};
constexpr StampPart kStampSecond{6, 2};
constexpr StampPart kStampDay{9, 2};
constexpr StampPart kStampMonth{12, 2};
constexpr StampPart kStampYear{15, 4};
// The separators between the numbers, at their places in kStampLayout.
constexpr std::size_t kStampSeparators[] = {2, 5, 8, 11, 14};

// The transaction records: type 3, with the phase, the machine, the process and the user as
// their first fields.
constexpr int32_t kTransactionEvent = 3;
constexpr std::size_t kPhaseField = 0;
constexpr std::size_t kMachineField = 1;
constexpr std::size_t kProcessField = 2;
constexpr std::size_t kUserField = 3;
constexpr std::size_t kTransactionFieldCount = 4;

constexpr char kStartPhase[] = "Начало";
constexpr char kEndPhase[] = "Завершение";

} // namespace std32::record
