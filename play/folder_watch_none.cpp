// FolderWatch where the system tells of no file changes (the web build,
// whose files are the page's and do not change): it watches nothing.
#include "play/folder_watch.h"

namespace lawyer2d {

FolderWatch::FolderWatch(const std::string& /*folder*/) {}
FolderWatch::~FolderWatch() = default;
bool FolderWatch::Changed() { return fd_ >= 0; } // never: fd_ stays -1

} // namespace lawyer2d
