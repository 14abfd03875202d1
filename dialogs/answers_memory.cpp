// Stand-in until the repeatable message box is built: there are no answers to load or save.
#include "dialogs/answers_memory.h"

namespace std32 {

int RptMemoryLoad(const char*) {
    return 1;
}
int RptMemoryRelease() {
    return 1;
}

} // namespace std32
