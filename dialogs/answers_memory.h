// The remembered answers of the repeatable message box, loaded from and saved to the host
// program's own INI file by StdLoad and StdUnload.
#pragma once

namespace std32 {

int RptMemoryLoad(const char* path);
int RptMemoryRelease();

} // namespace std32
