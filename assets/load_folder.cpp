/*
 * Lists a folder, keeps the entries with a picture suffix and feeds them to a pile under their
 * bare names. Both loaders share one listing helper; one collects all paths before decoding
 * starts, the other adds each picture as it is met. Each then leaves a note on the pile, with a
 * reason worked out only when no picture was found.
 */
#include "load_folder.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "decode_in_order.h"
#include "platform/core/files.h"

namespace lawyer2d {

namespace {

bool IsPictureEntry(const std::string& entry) {
    // Without this the unsigned subtraction below would wrap for short names and substr would
    // throw.
    if (entry.size() < 4) return false;
    const std::string suffix = entry.substr(entry.size() - 4);
    return suffix == ".jpg" || suffix == ".gif" || suffix == ".png";
}

// For folder "art" and entry "cat.png", add receives the bare name and "art/cat.png".
template <typename Add>
void ForEachPicture(const std::string& folder, Add add) {
    const std::string dir = folder + "/";
    for (const std::string& entry : ListFolder(dir, 1))
        if (IsPictureEntry(entry)) add(BareFileName(entry), dir + entry);
}

} // namespace

std::string WhyFolderGaveNoPictures(const std::string& folder) {
    std::string named = "the folder \"" + folder + "\"";
    std::error_code error;
    const std::filesystem::path path(folder);
    if (path.is_relative()) {
        const std::filesystem::path here = std::filesystem::current_path(error);
        if (!error) named += " (in " + here.string() + ")";
    }
    // This overload reports failure through the status instead of throwing. The checks run from
    // missing to unreadable, so the last message is reached only by a folder that opens.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return named + " does not exist";
    if (!std::filesystem::is_directory(status)) return named + " is a file, not a folder";
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return named + " cannot be read: " + std::strerror(errno);
    return named + " holds no .png, .jpg or .gif files";
}

void LoadFolder(const std::string& folder, GraphicPile& pile) {
    // Filled in step, so index i means the same picture in both when the callback below runs.
    std::vector<std::string> names, paths;
    ForEachPicture(folder, [&](const std::string& name, const std::string& path) {
        names.push_back(name);
        paths.push_back(path);
    });
    // Noted before decoding, so the note is in place even if a picture then stops the load.
    pile.NoteFolderLoad(names.empty() ? WhyFolderGaveNoPictures(folder) : std::string());
    const PictureDecoding how = PictureDecodingFor(kPictureDefaults);
    // The program's thread would only wait for the first pictures: it lets
    // the backend get ready for the first frame meanwhile.
    DecodeInOrder(
        paths, how,
        [&](std::size_t i, DecodedPicture decoded) { pile.AddDecoded(names[i], paths[i], std::move(decoded), how); },
        PrepareDrawing);
}

void LoadFolderResized(const std::string& folder, GraphicPile& pile, std::int32_t width, std::int32_t height) {
    bool added = false;
    ForEachPicture(folder, [&](const std::string& name, const std::string& path) {
        pile.AddResized(name, path, width, height);
        // Reached only once AddResized has returned.
        added = true;
    });
    pile.NoteFolderLoad(added ? std::string() : WhyFolderGaveNoPictures(folder));
}

} // namespace lawyer2d
