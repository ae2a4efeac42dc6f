#pragma once

#include <string>

namespace lawyer2d {

// Watches one folder (not its subfolders) for changes to its .lua files:
// written and closed, moved in, created or removed. Editors that save by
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
