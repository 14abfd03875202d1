// The answers file reader against a model written from the file's rules, as the profile calls
// read a file: after a byte-order mark, lines end at a line feed and only their first 1023
// characters count; white space (the C locale's, and the end-of-file mark 0x1A) around a line
// does not count, and empty lines are skipped. A header is a line that begins with "[" and has
// a later "]": its name is what lies between the "[" and the last "]", white space around it
// not counted. Lines before the header "Dialog Rpt" (Latin letters in any case) are skipped;
// after it another header ends the reading, and every line with an "=" sets the key before its
// first "=" (white space around it not counted) to the number that starts the text after it,
// read as atoi does (white space, a sign, digits) and held at the 32-bit limits. A later line
// with the same key wins.
#include "dialogs/answers_file.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace answers = std32::answers;

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A';
}

std::string withoutWhiteAround(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isWhite(text[first]))
        ++first;
    while (last > first && isWhite(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool isHeader(const std::string& line) {
    return !line.empty() && line[0] == '[' && line.rfind(']') != std::string::npos &&
           line.rfind(']') > 0;
}

bool isOurs(const std::string& header) {
    const std::string name = withoutWhiteAround(header.substr(1, header.rfind(']') - 1));
    const std::string ours = "DIALOG RPT";
    if (name.size() != ours.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (upper(name[i]) != ours[i])
            return false;
    }
    return true;
}

std::int32_t atoiHeld(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 0;
    bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(value > 2147483647LL ? 2147483647LL : value);
}

answers::AnswerMap modelRead(std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    answers::AnswerMap read;
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line =
            withoutWhiteAround(text.substr(start, std::min<std::size_t>(end - start, 1023)));
        start = end + 1;
        if (!inSection) {
            inSection = isHeader(line) && isOurs(line);
        } else if (isHeader(line)) {
            break;
        } else if (std::size_t equals = line.find('='); equals != std::string::npos) {
            read[withoutWhiteAround(line.substr(0, equals))] = atoiHeld(line.substr(equals + 1));
        }
    }
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    answers::AnswerMap read;
    answers::readAnswers(text, read);
    fuzz::require(read == modelRead(std::string(text)), "the answers read differ from the rules");
    return 0;
}
