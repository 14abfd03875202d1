// The process-wide journal object, set up by StdLoad and released by StdUnload.
#pragma once

#include <string>

namespace std32 {

// The profile whose section Options holds the journal's settings.
constexpr const char* kJournalProfile = "protocol.ini";

// Makes the home directory current, opens the local journal's start-up stream and sets up a
// new journal object with its event types (replacing one left by an earlier StdLoad). The
// journal looks at its profile's file, at profilePath, to tell when the settings may have
// changed. 1 when the home directory could be made current.
int setUpJournal(const char* profilePath);
// The machine's name as the journal's records give it, fetched at each call; an unknown name is
// empty, never an earlier one.
std::string computerName();

// Resets the reader, closes the start-up stream and destroys the journal object.
void releaseJournal();

} // namespace std32
