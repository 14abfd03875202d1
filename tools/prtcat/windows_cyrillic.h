// The journals' code to and from UTF-8 comes from the library's protocol family.
#pragma once

#include "protocol/windows_cyrillic.h"

namespace prtcat {
using std32::decodeUtf8;
using std32::utf8Of;
using std32::windowsCyrillicFromUtf8;
} // namespace prtcat
