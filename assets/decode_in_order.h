#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/picture_loading.h"

namespace lawyer2d {

// Decodes the files on worker threads (as many as the process has cores, at
// most one per file) and hands each result to `take` on the calling thread,
// in the order of `paths`. The workers decode only a few files ahead of what
// was taken. When `take` throws, the workers stop, are joined, and the
// exception goes on; nothing after that file is taken. `meanwhile`, when
// given, runs once on the calling thread while the workers decode the first
// files, before anything is taken; one worker starts only once it returns.
//
// A file whose footprint (DecodeFootprint) is at most half kDecodeBudgetBytes
// is decoded as soon as it fits in the budget beside those of the files in
// flight and of the results the caller is not done with; a larger one once
// the caller is done with every file before it. A folder of large pictures
// decodes them one at a time, small ones all at once.
void DecodeInOrder(const std::vector<std::string>& paths, const PictureDecoding& how,
                   const std::function<void(std::size_t index, DecodedPicture decoded)>& take,
                   const std::function<void()>& meanwhile = {});

// Up to the largest picture the decoders allow (64 million pixels of 4 bytes)
// at once: a folder of pictures that large still loads within what loading
// one of them needs (the one being made into a picture, the next decoding).
inline constexpr std::uint64_t kDecodeBudgetBytes = std::uint64_t{256} << 20;

// The same with the budget and the decoding of one file given (DecodeInOrder
// above is this with kDecodeBudgetBytes and DecodePictureFile): decode must
// call admit as DecodeFile does, and give what DecodePictureFile would.
using DecodeOne = std::function<DecodedPicture(const std::string& path, const AdmitDecode& admit)>;
void DecodeInOrder(const std::vector<std::string>& paths, std::uint64_t budgetBytes, const DecodeOne& decode,
                   const std::function<void(std::size_t index, DecodedPicture decoded)>& take,
                   const std::function<void()>& meanwhile = {});

// The cores this process may run on (at least 1).
unsigned UsableCores();

} // namespace lawyer2d
