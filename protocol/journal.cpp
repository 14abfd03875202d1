// Stand-in until the journal is built: setting up only makes the home directory current.
#include "protocol/journal.h"

#include "std32.h"

namespace std32 {

int setUpJournal() {
    return stdGoToHomeDirectory();
}
void releaseJournal() {}

} // namespace std32
