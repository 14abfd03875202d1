// The answers file written and read back: every key that the save rule accepts reads back
// with the value saved under it. The profile writer that saves the answers is the platform's,
// so it is modelled here as it is seen to behave: blanks and TABs around a key are
// dropped, and a key that matches a saved one but for letter case overwrites that one's value,
// keeping its line. The file is read back as its bytes.
#include "core/latin_letters.h"
#include "dialogs/answers_file.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace answers = std32::answers;

namespace {

struct Line {
    std::string key;
    std::int32_t value;
};

std::string withoutBlanksAround(const std::string& key) {
    std::size_t first = key.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return key.substr(first, key.find_last_not_of(" \t") - first + 1);
}

// The platform's fold, as this model of its writer has it: ASCII letters only.
void foldAscii(std::string& text) {
    for (char& c : text)
        c = static_cast<char>(std32::lowerLatin(static_cast<unsigned char>(c)));
}

bool equalButForCase(std::string a, std::string b) {
    foldAscii(a);
    foldAscii(b);
    return a == b;
}

void writeAnswer(std::vector<Line>& section, const std::string& key, std::int32_t value) {
    std::string written = withoutBlanksAround(key);
    for (Line& line : section) {
        if (equalButForCase(line.key, written)) {
            line.value = value;
            return;
        }
    }
    section.push_back({written, value});
}

std::string fileText(const std::vector<Line>& section) {
    std::string text = "[Dialog Rpt]\n";
    for (const Line& line : section)
        text += line.key + "=" + std::to_string(line.value) + "\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    answers::AnswerMap memory;
    while (input.remaining_bytes() > 0) {
        // A key is a C string.
        std::string key = input.ConsumeRandomLengthString(1100).c_str();
        memory[key] = answers::kTickedMarker | input.ConsumeIntegralInRange(1, 7);
    }
    std::vector<Line> section;
    auto saved = answers::answersToSave(memory, false, foldAscii);
    for (const auto& [key, value] : saved)
        writeAnswer(section, key, value);
    answers::AnswerMap read;
    answers::readAnswers(fileText(section), read);
    for (const auto& [key, value] : saved) {
        auto found = read.find(key);
        fuzz::require(found != read.end(), "a saved key is not read back");
        fuzz::require(found->second == value, "a saved key reads back another value");
    }
    return 0;
}
