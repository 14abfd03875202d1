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

// The memory holds the keys of the file and those answered with the box ticked in this run:
// the save rule compares each saved key with all of them.
struct AnswersMemory {
    // Present from RptMemoryLoad to RptMemoryRelease.
    std::optional<answers::AnswerMap> answers;
    char path[kPathCapacity] = {};
    bool utf8File = false;
};

AnswersMemory memory;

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
        memory.utf8File = false;
        if (os::readTextFile(memory.path, text)) {
            memory.utf8File = answers::isUtf8Text(text);
            answers::readAnswers(text, *memory.answers);
        }
    } catch (const std::bad_alloc&) {
        // The answers read so far stay.
    }
    return 1;
}

int RptMemoryRelease() {
    if (!memory.answers)
        return 1;
    // Keys that would not read back as themselves, or would share a line with another key, are
    // not saved: they are remembered for this run only. Without a path (one too long to keep)
    // there is no file to save to.
    int result = 1;
    try {
        if (memory.path[0] != '\0') {
            for (const auto& [key, value] :
                 answers::answersToSave(*memory.answers, memory.utf8File, os::lowerCaseAnsi))
                stdSetProfileInt(value, memory.path, kSection, key.c_str(), kAnswersFileLocation);
        }
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    memory.answers.reset();
    return result;
}

namespace answers {

std::optional<int> rememberedAnswer(const char* key) {
    if (!memory.answers)
        return std::nullopt;
    auto found = memory.answers->find(std::string_view(key));
    if (found != memory.answers->end() && isRemembered(found->second))
        return answerOf(found->second);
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
