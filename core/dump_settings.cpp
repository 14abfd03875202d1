// The dump settings: a base name for dump files, and switches in section Dump of std32.ini,
// the master switch isDumpOn (read once per load) and one switch per dump kind (read at every
// request). Every switch read is written back, so the file lists each switch asked for.
#include "core/path.h"
#include "core/profile_write.h"
#include "os/os.h"
#include "std32.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSettingsFile = "std32.ini";
constexpr const char* kSection = "Dump";
constexpr std::size_t kDumpNameCapacity = 256;

struct DumpSettings {
    bool switchUnread = true;
    int dumpOn = 0;
    char name[kDumpNameCapacity] = {};
    // The last path composed; kept apart from the name, which it must not disturb.
    char path[std32::kPathCapacity] = {};
};

DumpSettings dump;

// The file's bare name goes to the platform as it is, which places it in the Windows folder.
int readSwitch(const char* key) {
    int value = std32::os::profileInt(kSection, key, 0, kSettingsFile);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    std32::writeProfileValue(kSection, key, text, kSettingsFile);
    return value;
}

} // namespace

extern "C" {

void stdSetDumpName(const char* name) {
    if (dump.switchUnread) {
        dump.switchUnread = false;
        dump.dumpOn = readSwitch("isDumpOn");
    }
    dump.name[0] = '\0';
    if (name && dump.dumpOn) {
        std::strncpy(dump.name, name, kDumpNameCapacity - 1);
        dump.name[kDumpNameCapacity - 1] = '\0';
    }
}

// The kind becomes the extension of the dump name: a path in the dump name's folder that is
// the same for the same kind and differs between kinds. A path that would not fit gives null,
// and so does a null kind or one that is no plain file-name part, which names no switch of its
// own and could lead out of the dump folder.
const char* stdGetDumpName(const char* kind) {
    if (dump.name[0] == '\0' || dump.dumpOn == 0 || !kind || kind[0] == '\0' ||
        !std32::isPlainNamePart(kind))
        return nullptr;
    if (readSwitch(kind) == 0)
        return nullptr;
    std32::PathParts parts = std32::splitPath(dump.name);
    parts.extension = kind;
    return std32::makePath(dump.path, sizeof dump.path, parts) ? dump.path : nullptr;
}

} // extern "C"
