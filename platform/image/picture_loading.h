#pragma once

// LoadPicture(path, flags) in its two steps, for loaders that decode many
// files at once: the decoding, which may run on any thread, and the making
// of the picture, which stays on the program's own thread with every other
// call into the backend. LoadPicture(path, flags) is exactly
// MakeDecodedPicture(path, DecodePictureFile(path, how), how).

#include <string>

#include "decode.h"
#include "platform/core/picture.h"

namespace lawyer2d {

// What decoding needs to know of the runtime, read on the program's thread:
// the size limits (the backend's texture limit among them) and the flags,
// with -1 resolved to the current defaults.
struct PictureDecoding {
    DecodeLimits limits;
    int flags = 0;
};
PictureDecoding PictureDecodingFor(int flags);

// A file's pixels, masked as the flags ask; empty, with the reason in
// failure ("<path>: <why>"), when the file gave none.
struct DecodedPicture {
    TPixmap pixels;
    std::string failure;
};

// Safe on any thread: reads and decodes the file, touching no runtime state.
// admit, when given, is asked before decoding (see DecodeFile).
DecodedPicture DecodePictureFile(const std::string& path, const PictureDecoding& how, const AdmitDecode& admit = {});

// On the program's thread, while workers decode: lets the backend get ready
// for the first drawing (Backend::PrepareDrawing); changes no pixel.
void PrepareDrawing();

// On the program's thread: the picture of decoded pixels, or nullptr with
// LastLoadFailure() set, as LoadPicture(path, flags) gives them.
TImagePtr MakeDecodedPicture(const std::string& path, DecodedPicture decoded, const PictureDecoding& how);

} // namespace lawyer2d
