// One value written to a profile file as every writer of the library writes it: refused when a
// line of the file cannot hold it, and serialised with the other processes' writes of the file.
#pragma once

namespace std32 {

// Writes key = value in section of the profile file at path (as the platform's profile calls
// take it); a null key deletes the section, a null value the key. False, with nothing written,
// when a line break, a "=" or a leading "[" or ";" in the key, or a "]" in the section would
// make the file read back otherwise; when another process kept the file's lock for the whole
// wait; or when the platform's write fails.
bool writeProfileValue(const char* section, const char* key, const char* value, const char* path);

} // namespace std32
