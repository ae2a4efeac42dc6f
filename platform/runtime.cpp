/*
 * Gives the program plain functions for graphics, input, time and dialogs, and passes them on to
 * whichever backend is installed. The backend sits in one shared slot that starts with a
 * NullBackend, so calls work before SetBackend has run. Loading a picture does more than forward:
 * flags are resolved, size limits checked and black masked before the backend makes the picture.
 */
#include "runtime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backend.h"
#include "decode/decode.h"
#include "null_backend.h"
#include "pixels.h"

namespace lawyer2d {

namespace {

// A function-local static is built on first use, so code running during static initialisation can
// already call in. The reference lets SetBackend replace the pointer.
std::shared_ptr<Backend>& BackendSlot() {
    static std::shared_ptr<Backend> backend = std::make_shared<NullBackend>();
    return backend;
}

// Picture flags in force for LoadPicture(..., -1); OpenGraphics resets them.
int defaultPictureFlags = kPictureMasked | kPictureFiltered;

// Must run before any flag bit is tested, since kPictureDefaults is a marker and not a set of
// flags.
int ResolveFlags(int flags) { return flags == kPictureDefaults ? defaultPictureFlags : flags; }

DecodeLimits PictureLimits() {
    DecodeLimits limits;
    const int textureLimit = CurrentBackend().MaxPictureSize();
    // The backend can only tighten the decoder's own limit; 0 leaves it as it is.
    if (textureLimit > 0) limits.maxSide = std::min(limits.maxSide, textureLimit);
    return limits;
}

} // namespace

void SetBackend(std::shared_ptr<Backend> backend) {
    // Null installs a NullBackend, which keeps the dereference in CurrentBackend valid.
    BackendSlot() = backend ? std::move(backend) : std::make_shared<NullBackend>();
}

// The reference does not keep the backend alive, so do not hold it across SetBackend;
// CurrentBackendShared gives an owning pointer.
Backend& CurrentBackend() { return *BackendSlot(); }
std::shared_ptr<Backend> CurrentBackendShared() { return BackendSlot(); }

void OpenGraphics(int width, int height, int depth, int hertz) {
    // Done first, so the defaults are reset even when the backend throws.
    defaultPictureFlags = kPictureMasked | kPictureFiltered;
    CurrentBackend().OpenGraphics(width, height, depth, hertz);
}

void PresentFrame() { CurrentBackend().PresentFrame(); }
void ClearFrame() { CurrentBackend().ClearFrame(); }
void SetClearColor(int r, int g, int b) { CurrentBackend().SetClearColor(r, g, b); }
void SetDrawColor(int r, int g, int b) { CurrentBackend().SetDrawColor(r, g, b); }
void SetBlendMode(int mode) { CurrentBackend().SetBlendMode(mode); }

// Backends receive a value from 0 to 1: 1.5 arrives as 1 and -0.2 as 0.
void SetDrawAlpha(float alpha) {
    // std::clamp keeps NaN as NaN; a NaN alpha draws nothing, like 0.
    const float clamped = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    CurrentBackend().SetDrawAlpha(clamped);
}

void SetLineWidth(float width) { CurrentBackend().SetLineWidth(width); }
void SetLineSmooth(bool on) { CurrentBackend().SetLineSmooth(on); }

void DrawRectangle(float x, float y, float width, float height) {
    CurrentBackend().DrawRectangle(x, y, width, height);
}

void DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) {
    CurrentBackend().DrawLineSegment(x1, y1, x2, y2, lastPixel);
}

void DrawPicture(const TImage& image, float x, float y, int frame) {
    CurrentBackend().DrawPicture(image, x, y, frame);
}

TImagePtr LoadPicture(const TPixmap& pixels, int flags) {
    flags = ResolveFlags(flags);
    const DecodeLimits limits = PictureLimits();
    // The 64-bit product matters: 70000 by 70000 is 4.9 billion, too much for int. The buffer size
    // is checked as well, so MaskBlack and the backend can rely on four bytes per pixel.
    if (pixels.Empty() || pixels.width > limits.maxSide || pixels.height > limits.maxSide ||
        static_cast<std::int64_t>(pixels.width) * pixels.height > limits.maxPixels ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return nullptr;
    if ((flags & kPictureMasked) && !pixels.hasAlpha) {
        // The caller's pixmap is const, so masking works on a copy.
        TPixmap masked = pixels;
        MaskBlack(masked);
        return CurrentBackend().CreatePicture(masked, flags);
    }
    return CurrentBackend().CreatePicture(pixels, flags);
}

TImagePtr LoadPicture(const std::string& path, int flags) {
    TPixmap pixels = DecodeFile(path, PictureLimits());
    if (pixels.Empty()) return nullptr;
    flags = ResolveFlags(flags);
    // These pixels are local, so they are masked in place without the copy that the pixmap
    // overload makes.
    if ((flags & kPictureMasked) && !pixels.hasAlpha) MaskBlack(pixels);
    pixels.hasAlpha = true; // masked already: LoadPicture(pixmap) must not mask again
    // The backend therefore sees flags without kPictureMasked for pictures loaded from a path.
    return LoadPicture(pixels, flags & ~kPictureMasked);
}

void CentreHandle(TImage& image) {
    // Converting before dividing keeps the half: width 5 gives 2.5.
    image.handleX = static_cast<float>(image.width) / 2.0f;
    image.handleY = static_cast<float>(image.height) / 2.0f;
}

// No picture is created, so the backend's size limit is not applied and black is not masked.
TPixmap LoadPixels(const std::string& path) { return DecodeFile(path); }

std::int32_t Milliseconds() { return CurrentBackend().Milliseconds(); }
int KeyWasHit(int key) { return CurrentBackend().KeyWasHit(key); }
int KeyIsDown(int key) { return CurrentBackend().KeyIsDown(key); }
int MouseDown(int button) { return CurrentBackend().MouseDown(button); }
int MousePosX() { return CurrentBackend().MousePosX(); }
int MousePosY() { return CurrentBackend().MousePosY(); }

int ConfirmDialog(const std::string& text, int serious) { return CurrentBackend().ConfirmDialog(text, serious); }

// Pi is rounded, so SinDegrees(180) is a tiny value near 0, not exactly 0; compare with a
// tolerance.
double SinDegrees(double angle) { return std::sin(angle * (std::numbers::pi / 180.0)); }
double CosDegrees(double angle) { return std::cos(angle * (std::numbers::pi / 180.0)); }

} // namespace lawyer2d
