#pragma once

#include <cstdint>
#include <string>

#include "graphic_pile.h"

namespace lawyer2d {

// Adds every entry of the folder whose name ends exactly in ".jpg", ".gif" or
// ".png" to the pile, in the order the file system lists them, each under its
// file name without the extension. The folder is given without a trailing
// "/"; one that cannot be read adds nothing. An accepted entry that cannot be
// loaded raises the pile's load error and the entries after it are not added.
//
// LoadFolder decodes the files on worker threads and adds them to the pile on
// the calling thread, in the listing order, through the pile's AddDecoded:
// the pile, the file that stops the load and its error are those that adding
// them one by one with AddFromFile gives.
void LoadFolder(const std::string& folder, GraphicPile& pile); // AddFromFile: centred handles
void LoadFolderResized(const std::string& folder, GraphicPile& pile, std::int32_t width,
                       std::int32_t height); // AddResized: width x height

// Why the folder gave no pictures, for a person to read: it does not exist,
// is not a folder, cannot be read, or holds no entry with one of the three
// suffixes. The folder is named as given and, when relative, where it was
// looked for.
std::string WhyFolderGaveNoPictures(const std::string& folder);

} // namespace lawyer2d
