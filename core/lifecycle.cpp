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

// The host program's own INI file: its executable's path with the extension "ini".
bool programIniPath(char (&out)[kPathCapacity]) {
    char modulePath[kPathCapacity] = {};
    os::mainModulePath(modulePath, sizeof modulePath);
    PathParts parts = splitPath(modulePath);
    parts.extension = "ini";
    return makePath(out, sizeof out, parts);
}

} // namespace
} // namespace std32

extern "C" {

int StdLoad(void) {
    std32::createPropertyStore();
    char iniPath[std32::kPathCapacity];
    std32::programIniPath(iniPath);
    int answersLoaded = std32::RptMemoryLoad(iniPath);
    std32::setUpJournal();
    std32::createFindResults();
    return answersLoaded != 0;
}

void StdUnload(void) {
    std32::RptMemoryRelease();
    std32::releaseJournal();
    std32::destroyPropertyStore();
    std32::destroyFindResults();
}

} // extern "C"
