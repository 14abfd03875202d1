/*
 * Places a profile name in two passes: home and name are joined in a scratch buffer, then the
 * result is split again so that the CONFIG step can go between folder and file name.
 */
#include "config/profile_path.h"

#include "std32.h"

namespace std32 {

bool isFullPath(std::string_view name) {
    return name.size() >= 2 && (name[1] == ':' || (name[0] == '\\' && name[1] == '\\'));
}

bool makeProfilePath(char (&out)[kPathCapacity], std::string_view name, int location,
                     std::string_view home) {
    if (isFullPath(name) || (location & STD_PROFILE_AS_GIVEN))
        return copyBounded(out, sizeof out, name);

    char placed[kPathCapacity];
    if (!(BoundedText(placed, sizeof placed) << home << "\\" << name).finish()) {
        out[0] = '\0';
        return false;
    }
    // With home "C:\app" and name "x.ini" the directory is "\app\", which leads to
    // "C:\app\..\CONFIG\x.ini".
    PathParts parts = splitPath(placed);
    BoundedText path(out, sizeof out);
    path << parts.drive << parts.directory << separatorAfter(parts.directory);
    if (!(location & STD_PROFILE_NO_CONFIG))
        path << "..\\CONFIG\\";
    path << parts.name << parts.extension;
    return path.finish();
}

} // namespace std32
