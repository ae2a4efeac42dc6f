/*
 * Keeps pictures beside their names and finds them by position or by name. Both ways of loading,
 * decoding a file as it is or resampling its pixels first, end in Append, which grows the two
 * vectors and count together. Look-ups by name go through IndexOf, which first brings a hash map
 * up to date with the public vectors; entries pushed there directly are found too, provided count
 * is raised with them.
 */
#include "graphic_pile.h"

#include <algorithm>

#include "platform/core/files.h"
#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"

namespace lawyer2d {

std::shared_ptr<GraphicPile> GraphicPile::Create() { return std::make_shared<GraphicPile>(); }

TImagePtr GraphicPile::GetByName(const std::string& name) {
    const std::int32_t index = IndexOf(name);
    if (index < 0) {
        std::string cause = "no picture named \"" + name + "\" in the pile";
        if (!emptyFolderLoad_.empty()) cause += "; its last folder load added nothing: " + emptyFolderLoad_;
        throw RuntimeError(kByNameError, cause);
    }
    return pictures[static_cast<std::size_t>(index)];
}

TImagePtr GraphicPile::GetByIndex(std::int32_t index) {
    // The empty pile gets its own wording because the range in the other message would read 0 to
    // -1.
    if (index < 0 || index >= count)
        throw RuntimeError(kByIndexError, count == 0 ? "index " + std::to_string(index) + " asked of an empty pile"
                                                     : "index " + std::to_string(index) + " is outside the pile's " +
                                                           std::to_string(count) + " pictures (0 to " +
                                                           std::to_string(count - 1) + ")");
    return pictures[static_cast<std::size_t>(index)];
}

std::int32_t GraphicPile::IndexOf(const std::string& name) {
    CatchUpIndex();
    const auto found = index_.find(name);
    if (found == index_.end()) return -1;
    const std::int32_t at = found->second;
    // The map may be out of date, since names is public, so a hit counts only if the entry still
    // carries the name.
    if (names[static_cast<std::size_t>(at)] == name) return at;
    // The entry was renamed behind the index's back: start again.
    index_.clear();
    // Must be reset along with the map: otherwise CatchUpIndex would take the old entries as done
    // and leave the map empty.
    indexed_ = 0;
    CatchUpIndex();
    const auto again = index_.find(name);
    return again == index_.end() ? -1 : again->second;
}

void GraphicPile::CatchUpIndex() {
    // The fields can be changed from outside, so a negative count is taken as 0 and a count beyond
    // names stops at its end.
    const std::size_t entries = std::min(static_cast<std::size_t>(std::max(count, 0)), names.size());
    // The pile has become shorter than what was indexed, so the map may point past the end and is
    // built anew.
    if (indexed_ > entries) {
        index_.clear();
        indexed_ = 0;
    }
    // For the names A, B, A the map holds A at 0 and B at 1; the third entry is counted as indexed
    // but changes nothing.
    for (; indexed_ < entries; ++indexed_)
        index_.try_emplace(names[indexed_], static_cast<std::int32_t>(indexed_)); // the first one stays
}

void GraphicPile::AddFromFile(const std::string& name, const std::string& path) {
    const PictureDecoding how = PictureDecodingFor(kPictureDefaults);
    AddDecoded(name, path, DecodePictureFile(path, how), how);
}

void GraphicPile::AddDecoded(const std::string& name, const std::string& path, DecodedPicture decoded,
                             const PictureDecoding& how) {
    TImagePtr picture = MakeDecodedPicture(path, std::move(decoded), how);
    if (!picture) throw RuntimeError(kLoadError, LastLoadFailure());
    CentreHandle(*picture);
    Append(name, std::move(picture));
}

void GraphicPile::AddResized(const std::string& name, const std::string& path, std::int32_t width,
                             std::int32_t height) {
    // A size below one pixel has nothing to resample to; ResizePixels refuses
    // sizes beyond the picture limits by giving nothing.
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // Tested before the file is read, so a bad size is reported even when the path is wrong as
    // well.
    if (width < 1 || height < 1)
        throw RuntimeError(kLoadError, path + ": cannot resize to " + size + ": both sides must be at least 1 pixel");
    const TPixmap pixels = LoadPixels(path);
    if (pixels.Empty()) throw RuntimeError(kLoadError, LastLoadFailure());
    TPixmap resized = ResizePixels(pixels, width, height);
    if (resized.Empty()) throw RuntimeError(kLoadError, path + ": cannot resize to " + size + ": " + LastLoadFailure());
    TImagePtr picture = LoadPicture(std::move(resized), kPictureDefaults);
    if (!picture) throw RuntimeError(kLoadError, path + ": " + LastLoadFailure());
    Append(name, std::move(picture));
}

void GraphicPile::ListNames() {
    for (std::int32_t i = 0; i < count; ++i) PrintLine(names[static_cast<std::size_t>(i)]);
}

// The new entry's index is the old count, which holds only while count equals the length of both
// vectors.
void GraphicPile::Append(const std::string& name, TImagePtr picture) {
    names.push_back(name);
    pictures.push_back(std::move(picture));
    ++count;
}

} // namespace lawyer2d
