/*
 * Turns picture files into pictures in two stages joined by DecodedPicture, which carries either
 * pixels or a failure text. The decoding stage only fills that struct; the making stage publishes
 * the failure or hands the pixels on, so both need the same PictureDecoding. Sprite sheets bypass
 * this pair and go through LoadPixels, which masks nothing.
 */
#include "picture_loading.h"

#include "picture_files.h"
#include "platform/core/backend.h"
#include "platform/core/load_failure.h"
#include "platform/core/pixels.h"
#include "platform/core/runtime.h"

namespace lawyer2d {

PictureDecoding PictureDecodingFor(int flags) { return {PictureLimits(), ResolvePictureFlags(flags)}; }

DecodedPicture DecodePictureFile(const std::string& path, const PictureDecoding& how, const AdmitDecode& admit) {
    DecodedPicture decoded;
    std::string why;
    decoded.pixels = DecodeFile(path, how.limits, &why, admit);
    if (decoded.pixels.Empty()) {
        decoded.failure = path + ": " + why;
        return decoded;
    }
    // Must come before hasAlpha is overwritten below: a file with its own alpha channel keeps its
    // black pixels.
    if ((how.flags & kPictureMasked) && !decoded.pixels.hasAlpha) MaskBlack(decoded.pixels);
    decoded.pixels.hasAlpha = true; // masked already: LoadPicture(pixmap) must not mask again
    return decoded;
}

TImagePtr MakeDecodedPicture(const std::string& path, DecodedPicture decoded, const PictureDecoding& how) {
    if (decoded.pixels.Empty()) {
        SetLoadFailure(std::move(decoded.failure));
        return nullptr;
    }
    TImagePtr picture = LoadPicture(std::move(decoded.pixels), how.flags & ~kPictureMasked);
    // The argument is built first, so the old reason is read before SetLoadFailure replaces it.
    if (!picture) SetLoadFailure(path + ": " + LastLoadFailure());
    return picture;
}

void PrepareDrawing() { CurrentBackend().PrepareDrawing(); }

TImagePtr LoadPicture(const std::string& path, int flags) {
    const PictureDecoding how = PictureDecodingFor(flags);
    return MakeDecodedPicture(path, DecodePictureFile(path, how), how);
}

TPixmap LoadPixels(const std::string& path) {
    std::string why;
    // Takes default DecodeLimits, not PictureLimits().
    TPixmap pixels = DecodeFile(path, {}, &why);
    if (pixels.Empty())
        SetLoadFailure(path + ": " + why);
    else
        ClearLoadFailure();
    return pixels;
}

TImagePtr LoadAnimPicture(const std::string& path, int cellWidth, int cellHeight, int firstCell, int cellCount,
                          int flags) {
    const TPixmap sheet = LoadPixels(path);
    if (sheet.Empty()) return nullptr; // LoadPixels said why
    // The sheet still has the file's own hasAlpha and flags may still be -1, so both are left to
    // this overload.
    TImagePtr picture = LoadAnimPicture(sheet, cellWidth, cellHeight, firstCell, cellCount, flags);
    if (!picture) SetLoadFailure(path + ": " + LastLoadFailure());
    return picture;
}

} // namespace lawyer2d
