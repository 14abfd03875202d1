#include "core/lifecycle.h"

#include "config/property_store.h"
#include "core/path.h"
#include "dialogs/answers_memory.h"
#include "files/find_results.h"
#include "image/layout_table.h"
#include "os/os.h"
#include "protocol/console_link.h"
#include "protocol/journal.h"
#include "std32.h"

namespace std32 {

void runStartupSteps() {
    registerConsoleMessage();
    createFindResults();
    captureStartingDirectory();
}

void runCleanupSteps() {
    stdPrtStopConsole();
    destroyFindResults();
    layout::releaseLayoutTable();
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

int StdLoad(void) {
    std32::createPropertyStore();
    // Without the program's INI file the answers are remembered for the run only.
    char iniPath[std32::kPathCapacity];
    bool iniNamed = std32::programIniPath(iniPath);
    int answersLoaded = std32::RptMemoryLoad(iniPath);
    std32::setUpJournal();
    std32::createFindResults();
    return iniNamed && answersLoaded != 0;
}

void StdUnload(void) {
    std32::RptMemoryRelease();
    std32::releaseJournal();
    std32::destroyPropertyStore();
    std32::destroyFindResults();
}

} // extern "C"
