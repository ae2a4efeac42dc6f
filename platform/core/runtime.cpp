/*
 * Checks and tidies the arguments of drawing, picture and input calls, then hands them to the
 * current backend. The transform, its stack, the draw target, the default picture flags and the
 * quit request are kept here, so their getters answer without asking the backend. A picture's
 * pixels pass through flag resolution, size checks, black masking and the opacity mask before the
 * backend takes them, in that order. Loaders that fail return nullptr and leave the reason in
 * LastLoadFailure, while a wrong frame, part, canvas or stack use throws RuntimeError.
 */
#include "runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "backend.h"
#include "draw_target.h"
#include "load_failure.h"
#include "opacity_mask.h"
#include "picture_limits.h"
#include "pixels.h"
#include "window.h"

namespace lawyer2d {

namespace {

// Picture flags in force for LoadPicture(..., -1); OpenGraphics resets them.
int defaultPictureFlags = kPictureMasked | kPictureFiltered;

// One for each thread, so a load that succeeds on another thread cannot wipe the reason before the
// caller has read it.
thread_local std::string lastLoadFailure;

// The drawing transform as it was last set; OpenGraphics resets it.
struct Transform {
    float rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, originX = 0.0f, originY = 0.0f;
    // The viewport is 0 x 0 until OpenGraphics gives it the size of the graphics.
    int viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
};
Transform transform;
// The last one pushed is the first one popped; PushTransform keeps the size within
// kTransformStackDepth.
std::vector<Transform> pushedTransforms;

// The canvas drawing goes into (null: the window), held while it is the target.
TImagePtr drawTarget;

// Why a pixmap cannot become a picture under these limits; empty when it can.
std::string PixmapRefusal(const TPixmap& pixels, const DecodeLimits& limits) {
    if (pixels.Empty()) return "the picture has no pixels";
    // Later steps index the buffer by width and height alone, so a short one would be read past
    // its end. The product is taken in std::size_t because an int is too small for it: 20000 x
    // 30000 x 4 is 2,400,000,000.
    if (pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return "the pixel buffer does not match its " + std::to_string(pixels.width) + " x " +
               std::to_string(pixels.height) + " size";
    return SizeRefusal(pixels.width, pixels.height, limits);
}

// Whether the pixels may not become a picture; if so, says why.
bool Refused(const TPixmap& pixels) {
    std::string refusal = PixmapRefusal(pixels, PictureLimits());
    if (refusal.empty()) return false;
    SetLoadFailure(std::move(refusal));
    return true;
}

// The backend's picture of a width x height pixmap, or nullptr with the failure said.
TImagePtr Made(TImagePtr picture, int width, int height, std::shared_ptr<const OpacityMask> opacity = nullptr) {
    // The size comes as separate arguments because the pixmap may already have been moved into the
    // backend. On failure the opacity mask is dropped and nullptr goes back to the caller.
    if (picture) {
        picture->opacity = std::move(opacity);
        ClearLoadFailure();
    } else
        SetLoadFailure("the graphics system could not take a " + std::to_string(width) + " x " +
                       std::to_string(height) + " picture");
    return picture;
}

// The mask a picture keeps when it was asked for; made before the backend
// takes the pixels.
std::shared_ptr<const OpacityMask> OpacityOf(const TPixmap& pixels, int flags) {
    if ((flags & kPictureCollidable) == 0) return nullptr;
    return std::make_shared<const OpacityMask>(MakeOpacityMask(pixels));
}

} // namespace

// Any value but -1 passes through, so resolving flags twice changes nothing. The copying
// LoadPicture relies on that when it hands its resolved flags to the moving one.
int ResolvePictureFlags(int flags) { return flags == kPictureDefaults ? defaultPictureFlags : flags; }

DecodeLimits PictureLimits() {
    DecodeLimits limits;
    const int textureLimit = CurrentBackend().MaxPictureSize();
    // A limit of 0, as NullBackend answers, leaves the default side in place. A limit of 8192
    // lowers the side to 8192, and 32768 leaves it at 16384. Equality counts too, so that the
    // refusal then names OpenGL as the cause.
    if (textureLimit > 0 && textureLimit <= limits.maxSide) {
        limits.maxSide = textureLimit;
        limits.sideSetByGraphics = true;
    }
    return limits;
}

// The side test comes before the product, which keeps width * height well within 64 bits. With the
// default limits 8000 x 8000 just fits at 64,000,000 pixels, while 16384 x 16384 passes the side
// test and is refused for its 268,435,456 pixels.
std::string SizeRefusal(std::int64_t width, std::int64_t height, const DecodeLimits& limits) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1) return size + " has no pixels";
    if (width > limits.maxSide || height > limits.maxSide)
        return size + " is larger than the " + std::to_string(limits.maxSide) + " pixels a side " +
               (limits.sideSetByGraphics ? "this machine's OpenGL allows" : "this toolkit reads");
    if (width * height > limits.maxPixels)
        return size + " is more than the " + std::to_string(limits.maxPixels) +
               " pixels this toolkit reads in one picture";
    return {};
}

void SetLoadFailure(std::string cause) { lastLoadFailure = std::move(cause); }
// The reference is to the calling thread's own string, so a later load on that thread changes what
// it reads. Copy the text to keep it.
const std::string& LastLoadFailure() { return lastLoadFailure; }

// The backend goes first: if it throws, as NullBackend does, the target, transform and stack keep
// their earlier values and only the default flags have been reset. The transform is reset here
// without calling the setters, so a backend has to start from the same state: no turn, scale 1,
// origin 0, the whole area as viewport.
void OpenGraphics(int width, int height, int depth, int hertz) {
    defaultPictureFlags = kPictureMasked | kPictureFiltered;
    CurrentBackend().OpenGraphics(width, height, depth, hertz);
    drawTarget = nullptr;
    transform = Transform{};
    transform.viewWidth = width;
    transform.viewHeight = height;
    pushedTransforms.clear();
}

void SetWindowTitle(const std::string& title) { CurrentBackend().SetWindowTitle(title); }

void PresentFrame() { CurrentBackend().PresentFrame(); }
void ClearFrame() { CurrentBackend().ClearFrame(); }
void SetClearColor(int r, int g, int b) { CurrentBackend().SetClearColor(r, g, b); }
void SetDrawColor(int r, int g, int b) { CurrentBackend().SetDrawColor(r, g, b); }
void SetBlendMode(int mode) { CurrentBackend().SetBlendMode(mode); }

void SetDrawAlpha(float alpha) {
    // std::clamp keeps NaN as NaN; a NaN alpha draws nothing, like 0.
    const float clamped = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    CurrentBackend().SetDrawAlpha(clamped);
}

void SetLineWidth(float width) { CurrentBackend().SetLineWidth(width); }

// Like the other transform setters, it keeps the value as well as passing it on. Calling the
// backend directly would leave the getters and PushTransform with a stale value.
void SetRotation(float degrees) {
    transform.rotation = degrees;
    CurrentBackend().SetRotation(degrees);
}
float GetRotation() { return transform.rotation; }

void SetScale(float sx, float sy) {
    transform.scaleX = sx;
    transform.scaleY = sy;
    CurrentBackend().SetScale(sx, sy);
}
float GetScaleX() { return transform.scaleX; }
float GetScaleY() { return transform.scaleY; }

void SetOrigin(float x, float y) {
    transform.originX = x;
    transform.originY = y;
    CurrentBackend().SetOrigin(x, y);
}
float GetOriginX() { return transform.originX; }
float GetOriginY() { return transform.originY; }

// Negative sizes become 0 before they are kept, so the getters answer the size the backend was
// given. The position may be negative.
void SetViewport(int x, int y, int width, int height) {
    transform.viewX = x;
    transform.viewY = y;
    transform.viewWidth = std::max(width, 0);
    transform.viewHeight = std::max(height, 0);
    CurrentBackend().SetViewport(x, y, transform.viewWidth, transform.viewHeight);
}
int GetViewportX() { return transform.viewX; }
int GetViewportY() { return transform.viewY; }
int GetViewportWidth() { return transform.viewWidth; }
int GetViewportHeight() { return transform.viewHeight; }

namespace {

// Goes through the public setters so that the kept transform and the backend's change together.
void ApplyTransform(const Transform& t) {
    SetRotation(t.rotation);
    SetScale(t.scaleX, t.scaleY);
    SetOrigin(t.originX, t.originY);
    SetViewport(t.viewX, t.viewY, t.viewWidth, t.viewHeight);
}

} // namespace

// Saves a copy and leaves the current transform in force. A full stack throws before anything is
// changed.
void PushTransform() {
    if (pushedTransforms.size() >= kTransformStackDepth)
        throw RuntimeError(kTransformStackFull, std::to_string(kTransformStackDepth) +
                                                    " are kept; each PushTransform needs a PopTransform after it");
    pushedTransforms.push_back(transform);
}

void PopTransform() {
    if (pushedTransforms.empty())
        throw RuntimeError(kTransformStackEmpty, "PopTransform with no PushTransform before it");
    // Copied out before pop_back, which destroys the entry. After SetScale(2, 2), PushTransform
    // and SetScale(3, 3), this brings the scale back to 2.
    const Transform kept = pushedTransforms.back();
    pushedTransforms.pop_back();
    ApplyTransform(kept);
}

// Forgets the pushed transforms as well, so a PopTransform after this throws until there is a new
// PushTransform.
void ResetTransform() {
    pushedTransforms.clear();
    Transform upright;
    upright.viewWidth = GraphicsWidth();
    upright.viewHeight = GraphicsHeight();
    ApplyTransform(upright);
}
void SetLineSmooth(bool on) { CurrentBackend().SetLineSmooth(on); }

void DrawRectangle(float x, float y, float width, float height) { CurrentBackend().DrawRectangle(x, y, width, height); }

void DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) {
    CurrentBackend().DrawLineSegment(x1, y1, x2, y2, lastPixel);
}

namespace {

[[noreturn]] void NoSuchFrame(const TImage& image, int frame) {
    // A picture without cells counts as one frame, so asking it for frame 1 reads "frame 1 of a
    // picture of 1 frame".
    const int count = FrameCount(image);
    throw RuntimeError(kNoSuchFrame, "frame " + std::to_string(frame) + " of a picture of " + std::to_string(count) +
                                         (count == 1 ? " frame" : " frames"));
}

// Drawing the target into itself reads the pixels it writes.
[[noreturn, gnu::cold]] void CanvasIntoItself(const TImage& image) {
    throw RuntimeError(kCanvasIntoItself,
                       "the " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                           " canvas is the draw target; SetDrawTarget(nullptr) draws into the window");
}

// The picture's texture is tested for null first because NullBackend makes pictures without one.
// Two null textures compare equal, and unrelated pictures would be refused as if they shared the
// target's.
void RefuseTheTarget(const TImage& image) {
    // The picture itself, or one made to share its texture.
    if (drawTarget && (&image == drawTarget.get() || (image.texture && image.texture == drawTarget->texture)))
        [[unlikely]]
        CanvasIntoItself(image);
}

// The picture DrawPicture draws of the frame: the picture, or a sheet's cell.
// Inline: a game may draw thousands of pictures a frame, and as a call of its
// own it would have each of them save and reload where it is drawn.
inline const TImage& FrameToDraw(const TImage& image, int frame) {
    RefuseTheTarget(image);
    if (image.frames.empty()) {
        if (frame != 0) NoSuchFrame(image, frame);
        return image;
    }
    if (frame < 0 || static_cast<std::size_t>(frame) >= image.frames.size()) NoSuchFrame(image, frame);
    // The sheet is const but the cells behind its pointers are not, so they can be written here.
    // Copying at each draw picks up a handle changed after loading: CentreHandle on a sheet of 32
    // x 32 cells sets 16, 16 on the sheet alone. A handle set on a cell itself is overwritten.
    TImage& cell = *image.frames[static_cast<std::size_t>(frame)];
    // The sheet's handle is every frame's.
    cell.handleX = image.handleX;
    cell.handleY = image.handleY;
    return cell;
}

} // namespace

void DrawPicture(const TImage& image, float x, float y, int frame) {
    // FrameToDraw has already picked the cell, so the backend is asked for frame 0 of it.
    CurrentBackend().DrawPicture(FrameToDraw(image, frame), x, y, 0);
}

void DrawPicture(const TImage& image, float x, float y, int frame, float degrees, float sx, float sy) {
    CurrentBackend().DrawTurnedPicture(FrameToDraw(image, frame), x, y, degrees, sx, sy);
}

void DrawPictureRect(const TImage& image, float x, float y, int sx, int sy, int sw, int sh) {
    // In 64 bits, so that no sum of ints overflows.
    const std::int64_t right = std::int64_t{sx} + sw, bottom = std::int64_t{sy} + sh;
    // A part may touch the edge: in a picture 64 wide, sx 48 with sw 16 ends at 64 and passes,
    // while sw 17 throws.
    if (sx < 0 || sy < 0 || sw < 0 || sh < 0 || right > image.width || bottom > image.height)
        throw RuntimeError(kNoSuchPicturePart, std::to_string(sw) + " x " + std::to_string(sh) + " at (" +
                                                   std::to_string(sx) + ", " + std::to_string(sy) +
                                                   ") of a picture of " + std::to_string(image.width) + " x " +
                                                   std::to_string(image.height));
    // Tested after the bounds, so an empty part draws nothing inside the picture but still throws
    // outside it.
    if (sw == 0 || sh == 0) return;
    RefuseTheTarget(image);
    CurrentBackend().DrawPictureRect(image, x, y, sx, sy, sw, sh);
}

void DrawOval(float x, float y, float width, float height) { CurrentBackend().DrawOval(x, y, width, height); }
void DrawOvalOutline(float x, float y, float width, float height) {
    CurrentBackend().DrawOvalOutline(x, y, width, height);
}
void DrawRectangleOutline(float x, float y, float width, float height) {
    CurrentBackend().DrawRectangleOutline(x, y, width, height);
}
void DrawPoint(float x, float y) { CurrentBackend().DrawPoint(x, y); }
// Too many points throw, while fewer than three enclose no area and draw nothing.
void DrawPolygon(float x, float y, std::span<const TPoint> points) {
    if (points.size() > kMaxPolygonPoints)
        throw RuntimeError(kTooManyPolygonPoints,
                           std::to_string(points.size()) + " points, at most " + std::to_string(kMaxPolygonPoints));
    if (points.size() >= 3) CurrentBackend().DrawPolygon(x, y, points);
}

void DrawPolygonOutline(float x, float y, std::span<const TPoint> points) {
    if (points.size() > kMaxPolygonPoints)
        throw RuntimeError(kTooManyPolygonPoints,
                           std::to_string(points.size()) + " points, at most " + std::to_string(kMaxPolygonPoints));
    if (points.size() >= 3) CurrentBackend().DrawPolygonOutline(x, y, points);
}

// Two points already make a line, so the minimum is one lower than for the polygons.
void DrawPolyline(std::span<const TPoint> points) {
    if (points.size() > kMaxPolygonPoints)
        throw RuntimeError(kTooManyLinePoints,
                           std::to_string(points.size()) + " points, at most " + std::to_string(kMaxPolygonPoints));
    if (points.size() >= 2) CurrentBackend().DrawPolyline(points);
}

int FrameCount(const TImage& image) { return image.frames.empty() ? 1 : static_cast<int>(image.frames.size()); }

// Cuts cells out of the sheet and loads each as a picture of its own, so masking and the opacity
// mask work cell by cell. It is all or nothing: if one cell fails, the frames made so far go with
// the unfinished picture.
TImagePtr LoadAnimPicture(const TPixmap& sheet, int cellWidth, int cellHeight, int firstCell, int cellCount,
                          int flags) {
    if (Refused(sheet)) return nullptr;
    if (cellWidth < 1 || cellHeight < 1 || cellWidth > sheet.width || cellHeight > sheet.height) {
        SetLoadFailure("cells of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight) +
                       " do not fit a sheet of " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height));
        return nullptr;
    }
    // Whole cells only: a 100 x 70 sheet of 32 x 32 cells has 3 across and 2 down, so 6 cells, and
    // the strips left over at the right and bottom are ignored.
    const int across = sheet.width / cellWidth, cells = across * (sheet.height / cellHeight);
    // With 6 cells, starting at 4 for 2 cells passes and starting at 5 does not. A count above 6
    // makes the right side negative, which refuses every start. The minimum of one cell also
    // ensures that frames.front() exists below.
    if (firstCell < 0 || cellCount < 1 || firstCell > cells - cellCount) {
        SetLoadFailure("cells " + std::to_string(firstCell) + " to " + std::to_string(firstCell + cellCount - 1) +
                       " are not all on a sheet of " + std::to_string(cells) + " cells");
        return nullptr;
    }
    auto picture = std::make_shared<TImage>();
    picture->width = cellWidth;
    picture->height = cellHeight;
    for (int c = firstCell; c < firstCell + cellCount; ++c) {
        TPixmap cell;
        cell.width = cellWidth;
        cell.height = cellHeight;
        // Carried over so that LoadPicture decides on masking black as it would for the whole
        // sheet.
        cell.hasAlpha = sheet.hasAlpha;
        cell.rgba.resize(static_cast<std::size_t>(cellWidth) * cellHeight * 4);
        // Cells count from 0, left to right and then down. With 3 across and 32 x 32 cells, cell 4
        // is in column 1 of row 1, so left and top are both 32.
        const int left = c % across * cellWidth, top = c / across * cellHeight;
        // Copied row by row, because a row of the sheet is usually longer than a row of the cell.
        for (int y = 0; y < cellHeight; ++y)
            std::memcpy(cell.Pixel(0, y),
                        sheet.rgba.data() + (static_cast<std::size_t>(top + y) * sheet.width + left) * 4,
                        static_cast<std::size_t>(cellWidth) * 4);
        TImagePtr frame = LoadPicture(std::move(cell), flags);
        if (!frame) return nullptr; // LoadPicture said why
        picture->frames.push_back(std::move(frame));
    }
    // Drawn as one picture where a backend looks at the picture itself.
    picture->texture = picture->frames.front()->texture;
    picture->u0 = picture->frames.front()->u0;
    picture->v0 = picture->frames.front()->v0;
    picture->u1 = picture->frames.front()->u1;
    picture->v1 = picture->frames.front()->v1;
    ClearLoadFailure();
    return picture;
}

// Leaves the caller's pixels untouched. A copy is made only when black has to be masked; otherwise
// the backend reads the pixels where they are.
TImagePtr LoadPicture(const TPixmap& pixels, int flags) {
    flags = ResolvePictureFlags(flags);
    if (Refused(pixels)) return nullptr;
    // Masking changes the pixels: the backend takes a masked copy.
    if ((flags & kPictureMasked) && !pixels.hasAlpha) return LoadPicture(TPixmap(pixels), flags);
    std::shared_ptr<const OpacityMask> opacity = OpacityOf(pixels, flags);
    return Made(CurrentBackend().CreatePicture(pixels, flags), pixels.width, pixels.height, std::move(opacity));
}

TImagePtr LoadPicture(TPixmap&& pixels, int flags) {
    flags = ResolvePictureFlags(flags);
    if (Refused(pixels)) return nullptr;
    // Done before the opacity mask is made, so that masked black does not count as showing in
    // collision tests.
    if ((flags & kPictureMasked) && !pixels.hasAlpha) MaskBlack(pixels);
    // Read before the pixels are moved from, since Made needs the size for its failure text.
    const int width = pixels.width, height = pixels.height;
    std::shared_ptr<const OpacityMask> opacity = OpacityOf(pixels, flags);
    return Made(CurrentBackend().CreatePicture(std::move(pixels), flags), width, height, std::move(opacity));
}

namespace {

// Whether a window is open to draw into (the backend tells its frame's size
// only then); if not, says why the thing asked for needs one.
bool WindowOpenFor(const char* what) {
    if (CurrentBackend().Sizes().graphicsWidth > 0) return true;
    SetLoadFailure(std::string("no window is open yet ") + what);
    return false;
}

} // namespace

TImagePtr CreateCanvas(int width, int height, int flags) {
    flags = ResolvePictureFlags(flags);
    if (std::string refusal = SizeRefusal(width, height, PictureLimits()); !refusal.empty()) {
        SetLoadFailure(std::move(refusal));
        return nullptr;
    }
    if (!WindowOpenFor("to make a canvas in")) return nullptr;
    // No opacity mask is passed, so a canvas has none even with kPictureCollidable among its
    // flags.
    TImagePtr canvas = Made(CurrentBackend().CreateCanvas(width, height, flags), width, height);
    // SetDrawTarget accepts only pictures with this mark.
    if (canvas) canvas->canvas = true;
    return canvas;
}

void SetDrawTarget(const TImagePtr& canvas) {
    if (canvas && !canvas->canvas)
        throw RuntimeError(kNotACanvas, "a " + std::to_string(canvas->width) + " x " + std::to_string(canvas->height) +
                                            " picture that CreateCanvas did not make");
    // The backend switches before the old canvas is let go, as the assignment below may drop the
    // last reference to it. If the backend throws, the former target stays recorded.
    CurrentBackend().SetDrawTarget(canvas.get());
    drawTarget = canvas;
}

TImagePtr GetDrawTarget() { return drawTarget; }

// Lets go of the canvas without telling the backend, so unlike SetDrawTarget(nullptr) it does not
// itself send drawing back to the window.
void ReleaseDrawTarget() { drawTarget = nullptr; }

TImagePtr GrabPicture(int x, int y, int width, int height, int flags) {
    if (std::string refusal = SizeRefusal(width, height, PictureLimits()); !refusal.empty()) {
        SetLoadFailure(std::move(refusal));
        return nullptr;
    }
    if (!WindowOpenFor("to grab from")) return nullptr;
    TPixmap pixels = CurrentBackend().GrabPixels(x, y, width, height);
    // A result of any other size, an empty pixmap included, is taken as a failed read.
    if (pixels.width != width || pixels.height != height) {
        SetLoadFailure("the graphics system could not read the window's pixels");
        return nullptr;
    }
    pixels.hasAlpha = true; // black stays black
    return LoadPicture(std::move(pixels), flags);
}

// Halved as floats, so a width of 33 puts the handle at 16.5. The handle does not follow later
// changes of size.
void CentreHandle(TImage& image) {
    image.handleX = static_cast<float>(image.width) / 2.0f;
    image.handleY = static_cast<float>(image.height) / 2.0f;
}

std::int32_t Milliseconds() { return CurrentBackend().Milliseconds(); }
int KeyWasHit(int key) { return CurrentBackend().KeyWasHit(key); }
int KeyIsDown(int key) { return CurrentBackend().KeyIsDown(key); }
int MouseDown(int button) { return CurrentBackend().MouseDown(button); }
int MousePosX() { return CurrentBackend().MousePosX(); }
int MousePosY() { return CurrentBackend().MousePosY(); }

bool PollEvent(TInputEvent& event) { return CurrentBackend().PollEvent(event); }
void DropPendingInput() { CurrentBackend().DropPendingInput(); }

namespace {
// Set from the drawing thread only, like everything the frame loop reads.
bool quitRequested = false;
} // namespace

// Only raises a flag: nothing stops until the code that runs the loop looks at QuitRequested, and
// the flag stays up until ClearQuitRequest.
void Quit() { quitRequested = true; }
bool QuitRequested() { return quitRequested; }
void ClearQuitRequest() { quitRequested = false; }

int ConfirmDialog(const std::string& text, int serious) { return CurrentBackend().ConfirmDialog(text, serious); }

// Returns the status unchanged, so that a main function can end with `return EndProgram(status);`.
int EndProgram(int status) {
    CurrentBackend().ProgramEnded(status);
    return status;
}

// Degrees become radians in floating point, so results can be a hair off: SinDegrees(180) is about
// 1e-16 and not exactly 0. Compare with a tolerance.
double SinDegrees(double angle) { return std::sin(angle * (std::numbers::pi / 180.0)); }
double CosDegrees(double angle) { return std::cos(angle * (std::numbers::pi / 180.0)); }

} // namespace lawyer2d
