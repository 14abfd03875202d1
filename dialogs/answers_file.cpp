#include "dialogs/answers_file.h"

#include "core/latin_letters.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace std32::answers {

namespace {

constexpr std::string_view kSectionName = "Dialog Rpt";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The longest saved value, an answer with both markers ("775"), and its "=".
constexpr std::size_t kSavedValueLength = 4;

// The white space that the profile reader drops around a line, a section's name and a key: the
// C locale's, and the text-mode end-of-file mark 0x1A.
bool isReaderSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '\x1A';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isReaderSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isReaderSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The name of a section header: "[", the name, the last "]" of the line, then anything; nothing
// for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    std::size_t close = line.rfind(']');
    if (line.empty() || line.front() != '[' || close == 0 || close == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

bool isOurSection(std::string_view name) {
    return name.size() == kSectionName.size() &&
           std::equal(
               name.begin(), name.end(), kSectionName.begin(),
               [](unsigned char a, unsigned char b) { return upperLatin(a) == upperLatin(b); });
}

// The cast keeps bytes from 0x80 up, which are negative where char is signed, from counting as
// control bytes.
bool isControlByte(char c) {
    return static_cast<unsigned char>(c) < 0x20;
}

bool isBlankOrControl(char c) {
    return c == ' ' || isControlByte(c);
}

// The key as the profile writer matches it against the keys of the file.
std::string writerKey(std::string_view key, CaseFold fold) {
    while (!key.empty() && isBlankOrControl(key.front()))
        key.remove_prefix(1);
    while (!key.empty() && isBlankOrControl(key.back()))
        key.remove_suffix(1);
    std::string folded(key);
    fold(folded);
    return folded;
}

// atoi's reading: white space skipped, an optional sign, the digits; no digits give 0. A value
// beyond 32 bits is held at the nearest limit instead of overflowing.
std::int32_t leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The limit is 2147483648, one more than the largest positive value, so that -2147483648 can
    // still be reached. Because the magnitude is held at every digit, it cannot overflow 64 bits;
    // "99999999999" gives 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
    std::int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

} // namespace

void readAnswers(std::string_view fileText, AnswerMap& answers) {
    if (isUtf8Text(fileText))
        fileText.remove_prefix(kUtf8Mark.size());
    bool inSection = false;
    while (!fileText.empty()) {
        std::size_t lineEnd = fileText.find('\n');
        std::string_view line = fileText.substr(0, lineEnd);
        fileText.remove_prefix(lineEnd == std::string_view::npos ? fileText.size() : lineEnd + 1);
        line = trimmed(line.substr(0, kLongestLine));
        if (line.empty())
            continue;

        std::optional<std::string_view> header = sectionName(line);
        if (!inSection) {
            inSection = header && isOurSection(*header);
            continue;
        }
        if (header)
            return;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        answers[std::string(trimmed(line.substr(0, equals)))] =
            leadingNumber(line.substr(equals + 1));
    }
}

bool isUtf8Text(std::string_view fileText) {
    return fileText.substr(0, kUtf8Mark.size()) == kUtf8Mark;
}

bool isUtf16Text(std::string_view fileBytes) {
    return fileBytes.substr(0, 2) == "\xFF\xFE";
}

bool readsBackExactly(std::string_view key, bool utf8File) {
    auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    return std::none_of(key.begin(), key.end(), isControlByte) &&
           key.find('=') == std::string_view::npos &&
           (key.empty() || (key.front() != ' ' && key.back() != ' ' && key.front() != '[' &&
                            key.front() != ';')) &&
           key.size() + kSavedValueLength <= kLongestLine &&
           (!utf8File || std::all_of(key.begin(), key.end(), isAscii));
}

std::vector<std::pair<std::string, std::int32_t>> answersToSave(const AnswerMap& answers,
                                                                bool utf8File, CaseFold fold) {
    // Counted over all answers, also those that will not be saved: when case is folded, "Save" is
    // held back if "save " is in the map too, though the latter could not be saved itself.
    std::map<std::string, int> keysPerLine;
    for (const auto& entry : answers)
        ++keysPerLine[writerKey(entry.first, fold)];
    std::vector<std::pair<std::string, std::int32_t>> saved;
    for (const auto& [key, value] : answers) {
        // 518 (0x200 + 6) can be saved; 262 (0x100 + 6) lacks the ticked marker and 512 holds no
        // answer, so both are left out.
        if ((value & kTickedMarker) && isRemembered(value) && readsBackExactly(key, utf8File) &&
            keysPerLine[writerKey(key, fold)] == 1)
            saved.emplace_back(key, value);
    }
    return saved;
}

} // namespace std32::answers
