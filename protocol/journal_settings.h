// The journal's settings in section Options of protocol.ini.
#pragma once

#include <string>

namespace std32 {

// The value of a key that names a file (Path, EvnTablePath); empty when the key is missing or
// empty, and also when the value is too long for a path, since a cut value would name another
// file.
std::string journalPathSetting(const char* key);

} // namespace std32
