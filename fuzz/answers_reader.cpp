// The answers file reader: any text reads without a fault, every key read could stand as the
// key of one line of the section, and the same text read again gives the same answers.
#include "dialogs/answers_file.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace answers = std32::answers;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    answers::AnswerMap first;
    answers::readAnswers(text, first);
    for (const auto& [key, value] : first) {
        fuzz::require(key.find_first_of("\n=") == std::string::npos, "a key spans two lines");
        fuzz::require(key.size() < answers::kLongestLine, "a key is longer than a line");
    }
    answers::AnswerMap second;
    answers::readAnswers(text, second);
    fuzz::require(first == second, "the same text read twice differs");
    return 0;
}
