// The rule that turns a profile name into the path of its file.
#pragma once

#include "core/path.h"

#include <string_view>

namespace std32 {

// "C:..." (also the drive-relative "C:x.ini") and "\\server\..." are full paths; a single
// leading backslash is not.
bool isFullPath(std::string_view name);

// Writes the path of profile `name` into out. A full path, or any name when location has
// STD_PROFILE_AS_GIVEN, is used unchanged. Otherwise the name goes below `home`: its folder
// part is kept and "..\CONFIG\" inserted before the file name unless location has
// STD_PROFILE_NO_CONFIG, so "sub\x.ini" becomes home + "\sub\..\CONFIG\x.ini". False, with out
// empty, when the path does not fit.
bool makeProfilePath(char (&out)[kPathCapacity], std::string_view name, int location,
                     std::string_view home);

} // namespace std32
