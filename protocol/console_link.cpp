// Stand-in until the console link is built: no message to register.
#include "protocol/console_link.h"

namespace std32 {

void registerConsoleMessage() {}

} // namespace std32
