// The answers memory: remembered dialog answers by key, read from section "Dialog Rpt" of the
// host program's INI file when the library is set up and written back when it is released.
#include "dialogs/answers_memory.h"

#include "core/path.h"
#include "core/profile_lock.h"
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
};

AnswersMemory memory;

// The UTF-16 text after the byte-order mark in the ANSI code, as the profile calls give it; an
// odd last byte is no character.
std::string ansiOfUtf16(std::string_view bytes) {
    std::u16string wide(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    // A UTF-16 code unit takes at most two bytes of a multi-byte ANSI code.
    std::string text(2 * wide.size(), '\0');
    text.resize(static_cast<std::size_t>(os::wideToAnsi(
        wide.data(), static_cast<int>(wide.size()), text.data(), static_cast<int>(text.size()))));
    return text;
}

// Reads the answers of the file into answers; whether the file is UTF-8. A file that cannot be
// read gives none.
bool readAnswersFile(const char* path, answers::AnswerMap& answers) {
    std::string bytes;
    if (!os::readFileBytes(path, bytes))
        return false;
    if (answers::isUtf16Text(bytes)) {
        answers::readAnswers(ansiOfUtf16(std::string_view(bytes).substr(2)), answers);
        return false;
    }
    answers::readAnswers(bytes, answers);
    return answers::isUtf8Text(bytes);
}

// Writes the memory's answers to save. The file is read again under its lock and the save rule
// applied to its keys together with the memory's, so that keys another instance saved since
// the load count as the writer sees them; that instance's answers are on the file already and
// are left to it.
void saveAnswers() {
    ProfileFileLock lock(memory.path);
    if (!lock.mayWrite())
        return;
    answers::AnswerMap merged;
    bool utf8File = readAnswersFile(memory.path, merged);
    for (const auto& [key, value] : *memory.answers)
        merged[key] = value;
    for (const auto& [key, value] : answers::answersToSave(merged, utf8File, os::lowerCaseAnsi)) {
        if (memory.answers->count(key) != 0)
            stdSetProfileInt(value, memory.path, kSection, key.c_str(), kAnswersFileLocation);
    }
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
        readAnswersFile(memory.path, *memory.answers);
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
        if (memory.path[0] != '\0')
            saveAnswers();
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
