#include "protocol/record_line.h"

#include "protocol/record_format.h"

#include <cstdio>

namespace std32 {

std::string timestampText(const std::tm& time) {
    char text[128];
    std::snprintf(text, sizeof text, record::kStampFormat, time.tm_hour, time.tm_min, time.tm_sec,
                  time.tm_mday, time.tm_mon + 1, time.tm_year + 1900);
    return text;
}

std::string MakeTimestamp() {
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // localtime gives null for a time it cannot represent; the stamp is then empty.
    return local ? timestampText(*local) : std::string();
}

std::string recordLine(int32_t sequence, int32_t number, std::string_view stamp,
                       std::string_view parameters) {
    char sequenceText[128];
    char numberText[128];
    std::snprintf(sequenceText, sizeof sequenceText, record::kSequenceFormat,
                  static_cast<int>(sequence));
    std::snprintf(numberText, sizeof numberText, record::kEventFormat, static_cast<int>(number));
    std::string line;
    line.reserve(32 + stamp.size() + parameters.size());
    line.append(1, record::kSequenceMark).append(sequenceText).append(1, record::kFieldSeparator);
    line.append(record::kEventKey).append(numberText).append(1, record::kFieldSeparator);
    line.append(stamp).append(parameters);
    return line;
}

std::string diskBytes(std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size() + 2);
    for (char c : line) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    bytes += "\r\n";
    return bytes;
}

} // namespace std32
