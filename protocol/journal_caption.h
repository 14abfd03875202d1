// The caption of every message box of the journal.
#pragma once

namespace std32 {

// In code page 1251, as its unit is compiled.
const char* journalCaption();

} // namespace std32
