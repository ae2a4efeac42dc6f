#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/picture_loading.h"

namespace lawyer2d {

// Decodes the files on worker threads (as many as the process has cores, at
// most one per file) and hands each result to `take` on the calling thread,
// in the order of `paths`. The workers decode only a few files ahead of what
// was taken. When `take` throws, the workers stop, are joined, and the
// exception goes on; nothing after that file is taken. `meanwhile`, when
// given, runs once on the calling thread while the workers decode the first
// files, before anything is taken; one worker starts only once it returns.
void DecodeInOrder(const std::vector<std::string>& paths, const PictureDecoding& how,
                   const std::function<void(std::size_t index, DecodedPicture decoded)>& take,
                   const std::function<void()>& meanwhile = {});

// The cores this process may run on (at least 1).
unsigned UsableCores();

} // namespace lawyer2d
