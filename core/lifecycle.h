// The library's start-up and clean-up steps, run when the DLL is loaded and unloaded.
#pragma once

namespace std32 {

// In order: the journal console's message is registered, the find-result list is created and
// the starting directory is captured. The journal's parse state and the layout table need no
// step: they start empty as static data.
void runStartupSteps();
// Undoes what the start-up steps and a StdLoad without StdUnload left behind.
void runCleanupSteps();

void captureStartingDirectory();

} // namespace std32
