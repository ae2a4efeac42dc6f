// The default font of the web build: the page's files carry DejaVu Sans
// (from Debian's fonts-dejavu-core) at a fixed place of the program's file
// system, since there is no fontconfig to ask.

#include <sys/stat.h>

#include "default_font.h"

namespace lawyer2d {

std::string DefaultFontPath(std::string& why) {
    static const char* const kPath = "/lawyer2d/DejaVuSans.ttf";
    struct stat status {};
    if (stat(kPath, &status) != 0) {
        why = std::string("the page carries no default font at ") + kPath;
        return {};
    }
    why.clear();
    return kPath;
}

} // namespace lawyer2d
