#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/picture.h"
#include "platform/image/picture_loading.h"

namespace lawyer2d {

// A named, append-only collection of pictures, fetched by name or by index.
// Entry i is (names[i], pictures[i]); names compare exactly (case-sensitive,
// no trimming) and, when two entries share a name, the lower index wins. An
// index stays valid for the pile's whole life.
//
// Look-ups by name go through an index of the names beside the fields. It
// takes in entries appended since the last look-up, however they were
// appended, and is rebuilt when an entry it points at no longer carries its
// name; an entry renamed in place to a name it does not hold is not seen.
class GraphicPile {
public:
    std::int32_t count = 0;
    std::vector<std::string> names;
    std::vector<TImagePtr> pictures;

    static std::shared_ptr<GraphicPile> Create();

    virtual ~GraphicPile() = default;

    // The picture of the first entry called `name`; raises the by-name error when there is none.
    virtual TImagePtr GetByName(const std::string& name);
    // The picture of entry `index`; raises the by-index error outside 0..count-1.
    virtual TImagePtr GetByIndex(std::int32_t index);
    // The index of the first entry called `name`, or -1.
    virtual std::int32_t IndexOf(const std::string& name);

    // Appends the picture of the file at `path`, its handle at its centre.
    virtual void AddFromFile(const std::string& name, const std::string& path);
    // AddFromFile once the file is decoded (DecodePictureFile with
    // PictureDecodingFor(kPictureDefaults)): the same picture, or the same
    // error, as AddFromFile(name, path) gives.
    virtual void AddDecoded(const std::string& name, const std::string& path, DecodedPicture decoded,
                            const PictureDecoding& how);
    // Appends the picture of the file at `path` resampled to width x height,
    // its handle at the top-left corner.
    virtual void AddResized(const std::string& name, const std::string& path, std::int32_t width, std::int32_t height);

    // Writes every entry's name to standard output, entry 0 first.
    virtual void ListNames();

    // What LoadFolder tells the pile of its last load: why it added nothing
    // (the folder does not exist, holds no pictures, ...), or "" when it
    // added pictures. A by-name failure's cause then says so.
    void NoteFolderLoad(std::string whyNothing) { emptyFolderLoad_ = std::move(whyNothing); }

private:
    // Brings the index up to the first `count` entries.
    void CatchUpIndex();

    std::unordered_map<std::string, std::int32_t> index_; // name -> its lowest index
    std::size_t indexed_ = 0; // entries taken into index_
    std::string emptyFolderLoad_;

    // A failed load raises before anything is appended, so the pile stays as it was.
    void Append(const std::string& name, TImagePtr picture);
};

using GraphicPilePtr = std::shared_ptr<GraphicPile>;

inline constexpr const char* kByNameError = "Asked for a graphic (by name) from a GraphicPile that doesnt exist!";
inline constexpr const char* kByIndexError = "Asked for a graphic (by index) from a GraphicPile that doesnt exist!";
inline constexpr const char* kLoadError = "Couldnt load image! might not exist!";

} // namespace lawyer2d
