// The message texts of the event types come from the library's protocol family.
#pragma once

#include "protocol/event_messages.h"

namespace prtcat {
using std32::assembleMessage;
using std32::EventMessages;
} // namespace prtcat
