// Stand-in until the property store is built: creation and destruction have nothing to do.
#include "config/property_store.h"

namespace std32 {

void createPropertyStore() {}
void destroyPropertyStore() {}

} // namespace std32
