// The link to the journal's console window.
#pragma once

namespace std32 {

// Registers the window message that carries text to the console window; run at load.
void registerConsoleMessage();

} // namespace std32
