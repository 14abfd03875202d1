// The library's top layer, the one that knows every family: the steps run when the DLL is
// loaded and unloaded, and StdLoad and StdUnload.
#include "config/profile_path.h"
#include "config/property_store.h"
#include "core/directories.h"
#include "core/guard.h"
#include "core/path.h"
#include "dialogs/answers_memory.h"
#include "files/find_results.h"
#include "image/layout_table.h"
#include "os/os.h"
#include "protocol/console_link.h"
#include "protocol/journal.h"
#include "std32.h"

namespace std32 {

// In order: the journal console's message is registered, the find-result list is created and
// the starting directory is captured. The journal's parse state and the layout table need no
// step: they start empty as static data.
void os::onProcessAttach() {
    registerConsoleMessage();
    createFindResults();
    captureStartingDirectory();
}

// Forgets the console window and releases the find-result list and the layout table. What
// StdLoad sets up (the journal, the property store, the answers memory) is StdUnload's to
// release. A library freed without StdUnload while the process goes on closes the journal's
// files and frees the property store, so that nothing it opened outlives it; the remembered
// answers are saved only by StdUnload. At the end of the process the system closes the files.
void os::onProcessDetach(bool processEnding) {
    stdPrtStopConsole();
    destroyFindResults();
    layout::releaseLayoutTable();
    if (!processEnding) {
        releaseJournal();
        destroyPropertyStore();
    }
}

namespace {

// The host program's own INI file: its executable's path with the extension "ini". False, with
// out empty, when that path cannot be had.
bool programIniPath(char (&out)[kPathCapacity]) {
    char modulePath[kPathCapacity] = {};
    out[0] = '\0';
    if (os::mainModulePath(modulePath, sizeof modulePath) == 0)
        return false;
    PathParts parts = splitPath(modulePath);
    parts.extension = "ini";
    return makePath(out, sizeof out, parts);
}

} // namespace
} // namespace std32

extern "C" {

// Each step copes with running out of memory itself and leaves out what it could not make (the
// property store, the answers memory, the journal, the find list); the guard keeps any other
// exception inside the library, and the load then fails with 0.
int StdLoad(void) {
    return std32::guarded(0, [] {
        std32::createPropertyStore();
        // Without the program's INI file the answers are remembered for the run only.
        char iniPath[std32::kPathCapacity];
        bool iniNamed = std32::programIniPath(iniPath);
        int answersLoaded = std32::RptMemoryLoad(iniPath);
        // Where the profile path rule puts the journal's profile; empty when it does not fit.
        char journalProfile[std32::kPathCapacity];
        std32::makeProfilePath(journalProfile, std32::kJournalProfile, 0, stdGetHomeDirectory());
        std32::setUpJournal(journalProfile);
        std32::createFindResults();
        return iniNamed && answersLoaded != 0 ? 1 : 0;
    });
}

void StdUnload(void) {
    std32::RptMemoryRelease();
    std32::releaseJournal();
    std32::destroyPropertyStore();
    std32::destroyFindResults();
}

} // extern "C"
