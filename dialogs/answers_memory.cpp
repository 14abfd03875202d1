// The answers memory: remembered dialog answers by key, read from section "Dialog Rpt" of the
// host program's INI file when the library is set up and written back when it is released.
#include "dialogs/answers_memory.h"

#include "core/path.h"
#include "dialogs/answers_file.h"
#include "os/os.h"
#include "std32.h"

#include <new>
#include <string>

namespace std32 {

namespace {

constexpr const char* kSection = "Dialog Rpt";
// The answers file is a full path, which the profile path rule uses unchanged.
constexpr int kAnswersFileLocation = 0;

struct AnswersMemory {
    // Present from RptMemoryLoad to RptMemoryRelease.
    std::optional<answers::AnswerMap> answers;
    char path[kPathCapacity] = {};
};

AnswersMemory memory;

// Keys that cannot stand as one INI line are not saved: written, they would break the file or
// turn into other keys or sections. They are remembered for the rest of the run only. Without
// a path (one too long to keep) there is no file to save to.
void save(const std::string& key, std::int32_t value) {
    if (memory.path[0] != '\0' && answers::fitsOnOneLine(key))
        stdSetProfileInt(value, memory.path, kSection, key.c_str(), kAnswersFileLocation);
}

} // namespace

int RptMemoryLoad(const char* path) {
    copyBounded(memory.path, sizeof memory.path, path ? path : "");
    try {
        memory.answers.emplace();
    } catch (const std::bad_alloc&) {
        memory.answers.reset();
        return 0;
    }
    try {
        std::string text;
        if (os::readTextFile(memory.path, text))
            answers::readAnswers(text, *memory.answers);
    } catch (const std::bad_alloc&) {
        // The answers read so far stay.
    }
    return 1;
}

int RptMemoryRelease() {
    if (!memory.answers)
        return 1;
    for (const auto& [key, value] : *memory.answers) {
        if (value & answers::kTickedMarker)
            save(key, value);
    }
    memory.answers.reset();
    return 1;
}

namespace answers {

std::optional<int> rememberedAnswer(const char* key) {
    if (!memory.answers)
        return std::nullopt;
    try {
        std::int32_t value = (*memory.answers)[key];
        if (isRemembered(value))
            return answerOf(value);
    } catch (const std::bad_alloc&) {
        // Without room for the key there is no answer to find; the dialog is shown.
    }
    return std::nullopt;
}

void rememberTickedAnswer(const char* key, int answer) {
    if (!memory.answers)
        return;
    try {
        (*memory.answers)[key] = answer | kTickedMarker;
    } catch (const std::bad_alloc&) {
        // Without room for the key the answer is not remembered.
    }
}

} // namespace answers
} // namespace std32
