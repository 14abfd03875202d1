// The starting directory, captured when the library is loaded.
#pragma once

namespace std32 {

// Remembers the current directory as the starting directory.
void captureStartingDirectory();

} // namespace std32
