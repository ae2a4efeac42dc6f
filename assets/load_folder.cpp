#include "load_folder.h"

#include "platform/files.h"

namespace lawyer2d {

namespace {

bool IsPictureEntry(const std::string& entry) {
    if (entry.size() < 4) return false;
    const std::string suffix = entry.substr(entry.size() - 4);
    return suffix == ".jpg" || suffix == ".gif" || suffix == ".png";
}

template <typename Add>
void ForEachPicture(const std::string& folder, Add add) {
    const std::string dir = folder + "/";
    for (const std::string& entry : ListFolder(dir, 1))
        if (IsPictureEntry(entry)) add(BareFileName(entry), dir + entry);
}

} // namespace

void LoadFolder(const std::string& folder, GraphicPile& pile) {
    ForEachPicture(folder, [&](const std::string& name, const std::string& path) { pile.AddFromFile(name, path); });
}

void LoadFolderResized(const std::string& folder, GraphicPile& pile, std::int32_t width, std::int32_t height) {
    ForEachPicture(folder, [&](const std::string& name, const std::string& path) {
        pile.AddResized(name, path, width, height);
    });
}

} // namespace lawyer2d
