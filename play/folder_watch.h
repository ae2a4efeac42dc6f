#pragma once

#include <string>

namespace lawyer2d {

// Watches a folder and the folders below it (as they are when the watch
// starts, up to 256 of them; links are not followed) for changes to their
// .lua files: written and closed, moved in, created or removed. Editors that save by
// writing a new file and renaming it over the old one are seen too.
class FolderWatch {
public:
    // "" watches nothing; so does a folder that cannot be watched.
    explicit FolderWatch(const std::string& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // True when a .lua file changed since the last call. Never waits.
    bool Changed();

private:
    int fd_ = -1;
};

} // namespace lawyer2d
