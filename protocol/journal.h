// The process-wide journal object, set up by StdLoad and released by StdUnload.
#pragma once

namespace std32 {

// Makes the home directory current and loads the event types.
int setUpJournal();
void releaseJournal();

} // namespace std32
