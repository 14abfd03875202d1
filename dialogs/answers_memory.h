// The remembered answers of the repeatable message box, loaded from and saved to the host
// program's own INI file by StdLoad and StdUnload.
#pragma once

#include <optional>

namespace std32 {

// Replaces the answers memory with the answers of the file at path (an unreadable file gives
// none). 1, or 0 when the memory itself cannot be made.
int RptMemoryLoad(const char* path);
// Saves the answers the user asked to remember and destroys the memory. 1, or 0 when memory
// ran out while the answers to save were chosen (none is saved then).
int RptMemoryRelease();

namespace answers {

// The remembered answer under key, if there is one. Nothing is remembered while there is no
// memory.
std::optional<int> rememberedAnswer(const char* key);
// Remembers the answer, marked as ticked by the user, so that it is saved at release.
void rememberTickedAnswer(const char* key, int answer);

} // namespace answers
} // namespace std32
