// The reading side of the journal.
#pragma once

namespace std32 {

// Releases what the reader holds; it is empty afterwards.
void resetParseState();

} // namespace std32
