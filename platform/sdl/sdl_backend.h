#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio_device.h"
#include "frame_pacer.h"
#include "gl_draw_executor.h"
#include "input_state.h"
#include "platform/atlas/picture_atlas.h"
#include "platform/core/backend.h"
#include "platform/core/frame_placement.h"
#include "platform/draw/draw_transform.h"
#include "platform/draw/drawing_state.h"
#include "scaled_frame.h"

struct SDL_Window;

namespace lawyer2d {

// The real backend: one SDL2 window with an OpenGL compatibility context (no
// depth or stencil buffer), drawing in window pixels with (0, 0) top-left.
//
// Drawing is batched: rectangles, line segments and pictures append quads to
// a draw list (platform/draw/draw_list.h), whose commands change with the
// texture, blend mode and clip; GlDrawExecutor draws it when it is full and on
// ClearFrame, PresentFrame and ReadPixels. Rectangles and pictures are
// trimmed to the window first, and a colour shared by many quads in a row is
// drawn as GL state rather than per vertex. Pictures live on shared
// atlas pages, and one too large for a page in tiles of at most the page's
// size, drawn a quad a tile; untextured shapes use a white texel of the page in use. Text
// is drawn as pictures: each glyph is a picture on the same pages, made the
// first time the font draws it.
//
// The window: the game draws in the logical frame OpenGraphics was given;
// when the drawable has another size the frame is scaled as the window
// options say (window.h). Fit draws straight into its place through the
// viewport; Whole draws into an offscreen frame that presenting copies up
// unfiltered; None makes the frame the drawable's size. The placement is
// taken anew after each presented frame, never in the middle of one.
//
// Pacing: OpenGraphics' hertz > 0 paces PresentFrame to that many frames a
// second (vsync where the system gives it, otherwise a sleeping limiter);
// hertz 0 or less presents unpaced, with vsync off.
//
// Line segments are quads of the current width (at least 1) centred on the
// line through the pixel centres of the end points: a horizontal segment at
// integer y covers row y at width 1, rows y - 1 and y at width 2, rows y - 1
// to y + 1 at width 3. It starts half a pixel before the first point and
// ends half a pixel before the second (lastPixel 0) or half a pixel after it
// (lastPixel non-zero), so (10, 20)-(40, 20) covers x 10 to 39 or 10 to 40.
// With line smoothing on, the long sides fade out over one pixel.
class SdlBackend : public Backend, private TextureUploader {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void OpenGraphics(int width, int height, int depth, int hertz) override;
    void SetWindowTitle(const std::string& title) override;
    void PresentFrame() override;
    void PrepareDrawing() override;
    void ClearFrame() override;

    void SetClearColor(int r, int g, int b) override;
    void SetDrawColor(int r, int g, int b) override;
    void SetBlendMode(int mode) override;
    void SetDrawAlpha(float alpha) override;
    void SetLineWidth(float width) override;
    void SetLineSmooth(bool on) override;
    void SetRotation(float degrees) override;
    void SetScale(float sx, float sy) override;
    void SetOrigin(float x, float y) override;
    void SetViewport(int x, int y, int width, int height) override;
    void DrawOval(float x, float y, float width, float height) override;
    void DrawOvalOutline(float x, float y, float width, float height) override;
    void DrawRectangleOutline(float x, float y, float width, float height) override;
    void DrawPoint(float x, float y) override;
    void DrawPictureRect(const TImage& image, float x, float y, int sx, int sy, int sw, int sh) override;
    void DrawPolygon(float x, float y, std::span<const TPoint> points) override;
    void DrawPolygonOutline(float x, float y, std::span<const TPoint> points) override;
    void DrawPolyline(std::span<const TPoint> points) override;

    void DrawRectangle(float x, float y, float width, float height) override;
    void DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) override;
    void DrawPicture(const TImage& image, float x, float y, int frame) override;
    void DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy) override;
    void DrawText(const TFont& font, const std::string& text, float x, float y) override;

    TImagePtr CreatePicture(const TPixmap& pixels, int flags) override;
    TImagePtr CreatePicture(TPixmap&& pixels, int flags) override;
    int MaxPictureSize() override;
    TImagePtr CreateCanvas(int width, int height, int flags) override;
    void SetDrawTarget(const TImage* canvas) override;
    TPixmap GrabPixels(int x, int y, int width, int height) override;

    std::int32_t Milliseconds() override;
    int KeyWasHit(int key) override;
    int KeyIsDown(int key) override;
    int MouseDown(int button) override;
    int MousePosX() override;
    int MousePosY() override;
    bool PollEvent(TInputEvent& event) override;
    void DropPendingInput() override;

    int ConfirmDialog(const std::string& text, int serious) override;

    void SetWindowOptions(const WindowOptions& options) override;
    WindowOptions CurrentWindowOptions() override { return options_; }
    void SetFullScreen(bool on) override;
    bool IsFullScreen() override;
    WindowSizes Sizes() override;
    bool HasFocus() override;

    int MouseWheel(int axis) override;
    std::string TypedText() override;
    void SetTextInput(bool on) override;
    void SetMouseVisible(bool on) override;
    bool MouseVisible() override;
    int GamepadCount() override;
    int GamepadConnected(int pad) override;
    std::string GamepadName(int pad) override;
    int GamepadButtonDown(int pad, int button) override;
    int GamepadButtonHit(int pad, int button) override;
    float GamepadAxis(int pad, int axis) override;
    void SetGamepadDeadZone(float zone) override;
    int GamepadRumble(int pad, float low, float high, int milliseconds) override;

    AudioOpening OpenAudio(AudioSource& source) override { return audio_.Open(source); }
    void CloseAudio() override { audio_.Close(); }

    // Draws what the list holds now, without presenting: for benchmarks that
    // time the drawing alone.
    void FlushDrawing() { list_.Flush(); }

    // For tests: draws what the list holds, then reads the back buffer. RGBA,
    // rows top to bottom, in window coordinates (y down). Empty before a
    // window is open or for an empty rectangle.
    // (In the logical frame: in window pixels only while it is not scaled, or
    // scaled by whole multiples.)
    std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height);
    // For tests: the window's drawable as the next presented frame shows it,
    // bars and scaling included; RGBA, rows top to bottom, in drawable pixels.
    std::vector<std::uint8_t> ReadWindowPixels(int x, int y, int width, int height);
    // Where the frame lies in the drawable now.
    FramePlacement Placement() const { return placement_; }

    // For tests: pictures made from now on that do not fit side x side
    // texels (with a texel of border each way) are split into tiles of that
    // side, as those too large for an atlas page are; 0 means the page size.
    void SetTileSide(int side) { atlas_.SetTileSide(side); }
    // For tests: the glyph pages' budget in bytes, and the bytes they hold.
    void SetGlyphBudget(std::size_t bytes) { atlas_.SetGlyphBudget(bytes); }
    std::size_t GlyphBytes() const { return atlas_.GlyphBytes(); }

private:
    // The atlas's textures, made and filled with GL.
    unsigned int MakeTexture(int width, int height, bool filtered) override;
    bool WriteTexels(unsigned int name, int x, int y, int width, int height, const std::uint8_t* rgba) override;
    unsigned int MakeTarget(unsigned int name) override;
    void ReleaseTexture(const AtlasTexture& texture) override;

    // Out of line, so that DrawPicture's common case stays a leaf.
    // Draws the picture at (x, y) as DrawPicture does, its top-left (dx, dy)
    // further on before the transform turns it (PlacePicture).
    [[gnu::noinline]] void DrawImage(const TImage& image, float x, float y, float dx, float dy);
    // The same for a picture turned by DrawTurnedPicture's `turn`.
    [[gnu::noinline]] void DrawImage(const TImage& image, float x, float y, const DrawTransform::Matrix& turn);
    // The list's bounds for the draw target, and the viewport as its clip
    // (none when it covers the target).
    void ApplyTarget();
    // Reads the frame's pixels in the rectangle, which lies inside it: RGBA,
    // rows top to bottom, scaled back to frame pixels where the window
    // shows the frame scaled.
    TPixmap ReadFrame(int x, int y, int width, int height);
    void PumpEvents();
    // Sizes the frame to the drawable as the scale mode says; between frames.
    void PlaceFrameInWindow();
    // Makes SDL's game controller layer run (on first use).
    Gamepads* Pads();
    // The pointer's window coordinate as a frame pixel.
    int PointerInFrame(bool vertical);

    // Window and context.
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string title_; // "" until SetWindowTitle: the executable's name
    int width_ = 0; // the logical frame drawn in
    int height_ = 0;
    int requestedWidth_ = 0; // as OpenGraphics was given
    int requestedHeight_ = 0;
    WindowOptions options_;
    FramePlacement placement_;
    int drawableWidth_ = 0, drawableHeight_ = 0; // as last placed
    ScaledFrame frame_;
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0; // before full screen

    // Drawing state.
    DrawingState drawing_;
    bool drawingPrepared_ = false; // since OpenGraphics
    bool lineSmooth_ = false;
    // The transform: rotation (with its cosine and sine), scale, origin.
    DrawTransform transform_;
    AtlasTexture* target_ = nullptr; // the canvas drawn into; null: the window

    GlDrawExecutor executor_;
    DrawList list_; // drawn by executor_
    PictureAtlas atlas_;
    FramePacer pacer_;
    InputState input_;
    AudioDevice audio_;
};

} // namespace lawyer2d
