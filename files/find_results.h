// The process-wide list of file-search results: made at load and by StdLoad, destroyed by
// StdUnload and at unload.
#pragma once

namespace std32 {

void createFindResults();
void destroyFindResults();

} // namespace std32
