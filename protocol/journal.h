// The process-wide journal object, set up by StdLoad and released by StdUnload.
#pragma once

namespace std32 {

// Makes the home directory current, opens the local journal's start-up stream and sets up a
// new journal object with its event types (replacing one left by an earlier StdLoad). 1 when
// the home directory could be made current.
int setUpJournal();
// Resets the reader, closes the start-up stream and destroys the journal object.
void releaseJournal();

} // namespace std32
