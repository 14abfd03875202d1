#include "dialogs/answers_file.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace std32::answers {

namespace {

constexpr std::string_view kSectionHeader = "[Dialog Rpt]";

// atoi's reading: white space skipped, an optional sign, the digits; no digits give 0. A value
// beyond 32 bits is held at the nearest limit instead of overflowing.
std::int32_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
    std::int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

} // namespace

void readAnswers(std::string_view fileText, AnswerMap& answers) {
    bool inSection = false;
    while (!fileText.empty()) {
        std::size_t lineEnd = fileText.find('\n');
        std::string_view line = fileText.substr(0, lineEnd);
        fileText.remove_prefix(lineEnd == std::string_view::npos ? fileText.size() : lineEnd + 1);
        line = line.substr(0, kLongestLine);

        if (!inSection) {
            inSection = line == kSectionHeader;
            continue;
        }
        if (!line.empty() && line.front() == '[')
            return;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        answers[std::string(line.substr(0, equals))] = leadingNumber(line.substr(equals + 1));
    }
}

bool fitsOnOneLine(std::string_view key) {
    return key.find_first_of("\r\n=") == std::string_view::npos &&
           (key.empty() || key.front() != '[');
}

} // namespace std32::answers
