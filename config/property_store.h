// The process-wide property store's lifetime, driven by StdLoad and StdUnload.
#pragma once

namespace std32 {

void createPropertyStore();
void destroyPropertyStore();

} // namespace std32
