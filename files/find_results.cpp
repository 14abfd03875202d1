// Stand-in until file search is built: there is no list to make or destroy.
#include "files/find_results.h"

namespace std32 {

void createFindResults() {}
void destroyFindResults() {}

} // namespace std32
