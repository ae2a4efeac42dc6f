#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/atlas/picture_atlas.h"
#include "platform/core/backend.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/draw_transform.h"
#include "platform/draw/drawing_state.h"
#include "web_audio_device.h"
#include "web_input.h"
#include "webgl_draw_executor.h"

namespace lawyer2d {

// The backend of the web build: the page's canvas with a WebGL 2 context,
// drawing in canvas pixels with (0, 0) top-left, the page's keyboard and
// mouse events, and the page's Web Audio for sound (web_audio_device.h). It
// draws as the desktop backend does, through the same draw list
// (platform/draw) with an executor on WebGL 2: the same blend modes,
// line segments as the same quads, text as pictures of its glyphs. Its
// pictures live on the desktop's atlas pages (platform/atlas): the same
// packing and borders, tiles for those too large for a page, the white
// texel of a page for untextured shapes, and glyph pages held to the same
// byte budget.
//
// PresentFrame waits for the browser's next frame, so the program's own
// blocking frame loop runs (the build is made with ASYNCIFY). A browser
// without WebGL 2 gets a message in the page, and OpenGraphics fails.
class WebBackend : public Backend, private TextureUploader {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void OpenGraphics(int width, int height, int depth, int hertz) override;
    void SetWindowTitle(const std::string& title) override;
    void PresentFrame() override;
    void ClearFrame() override;

    void SetClearColor(int r, int g, int b) override;
    void SetDrawColor(int r, int g, int b) override;
    void SetBlendMode(int mode) override;
    void SetDrawAlpha(float alpha) override;
    void SetLineWidth(float width) override;
    void SetLineSmooth(bool on) override;

    void DrawRectangle(float x, float y, float width, float height) override;
    void DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) override;
    void DrawPicture(const TImage& image, float x, float y, int frame) override;
    void DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy) override;
    void DrawText(const TFont& font, const std::string& text, float x, float y) override;

    void SetRotation(float degrees) override;
    void SetScale(float sx, float sy) override;
    void SetOrigin(float x, float y) override;
    void SetViewport(int x, int y, int width, int height) override;
    void DrawOval(float x, float y, float width, float height) override;
    void DrawOvalOutline(float x, float y, float width, float height) override;
    void DrawRectangleOutline(float x, float y, float width, float height) override;
    void DrawPoint(float x, float y) override;
    void DrawPolygon(float x, float y, std::span<const TPoint> points) override;
    void DrawPolygonOutline(float x, float y, std::span<const TPoint> points) override;
    void DrawPolyline(std::span<const TPoint> points) override;
    void DrawPictureRect(const TImage& image, float x, float y, int sx, int sy, int sw, int sh) override;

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
    int MouseWheel(int axis) override;
    bool PollEvent(TInputEvent& event) override;
    void DropPendingInput() override;
    bool HasFocus() override { return input_->HasFocus(); }
    std::string TypedText() override { return input_->TakeText(); }
    void SetTextInput(bool on) override { input_->SetTextInput(on); }
    void SetMouseVisible(bool on) override;
    bool MouseVisible() override { return mouseVisible_; }

    // The browser's Gamepad API, mapped to the toolkit's buttons and axes
    // (platform/core/sampled_gamepads.h); rumble where the browser can shake the pad.
    int GamepadCount() override { return input_->Pads().Count(); }
    int GamepadConnected(int pad) override { return input_->Pads().Connected(pad) ? 1 : 0; }
    std::string GamepadName(int pad) override { return input_->Pads().Name(pad); }
    int GamepadButtonDown(int pad, int button) override { return input_->Pads().ButtonDown(pad, button) ? 1 : 0; }
    int GamepadButtonHit(int pad, int button) override { return input_->Pads().TakeHits(pad, button); }
    float GamepadAxis(int pad, int axis) override { return input_->Pads().Axis(pad, axis); }
    void SetGamepadDeadZone(float zone) override { input_->Pads().SetDeadZone(zone); }
    int GamepadRumble(int pad, float low, float high, int milliseconds) override;

    int ConfirmDialog(const std::string& text, int serious) override;

    AudioOpening OpenAudio(AudioSource& source) override { return audio_.Open(source); }
    void CloseAudio() override { audio_.Close(); }
    void ProgramEnded(int status) override;

    // The canvas is the window: its pixels are the frame the game draws in,
    // the page's screen the desktop. A resizable one (and one in full
    // screen) follows the page's size: the frame is shown in it as the scale
    // mode says, with the page's background in the clear colour for the
    // bars; else the canvas keeps the frame's size. Full screen is the
    // page's, through the Fullscreen API, which the browser grants only
    // just after the player pressed a key or a button (else it comes with
    // the next one).
    void SetWindowOptions(const WindowOptions& options) override;
    WindowOptions CurrentWindowOptions() override { return options_; }
    void SetFullScreen(bool on) override;
    bool IsFullScreen() override;
    WindowSizes Sizes() override;

    // Draws what is gathered, without presenting.
    void FlushDrawing();

private:
    // Sizes the canvas and the frame for the page as it is now: at the
    // opening, when the options change and after each frame.
    void PlaceCanvas();
    // The list's bounds for the draw target, and the viewport as its clip.
    void ApplyTarget();
    // The picture at (x, y) as DrawPicture draws it, its top-left (dx, dy)
    // further on before the transform turns it (PlacePicture).
    void DrawImage(const TImage& image, float x, float y, float dx, float dy);

    // The atlas's textures, made and filled with WebGL.
    unsigned int MakeTexture(int width, int height, bool filtered) override;
    bool WriteTexels(unsigned int name, int x, int y, int width, int height, const std::uint8_t* rgba) override;
    unsigned int MakeTarget(unsigned int name) override;
    void ReleaseTexture(const AtlasTexture& texture) override;

    int context_ = 0;
    int width_ = 0; // the frame (the canvas's pixels)
    int height_ = 0;
    int requestedWidth_ = 0, requestedHeight_ = 0; // as OpenGraphics was asked
    WindowOptions options_;
    // As last placed: the canvas's area in page pixels (0 before), in device
    // pixels, the canvas's shown size, its look.
    int areaWidth_ = 0, areaHeight_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int shownWidth_ = 0, shownHeight_ = 0;
    int look_ = -1;
    std::unique_ptr<WebGlDrawExecutor> executor_;
    std::shared_ptr<DrawList> list_;
    // The pictures' pages, as the desktop's: its textures flush what the
    // list holds on them before they go.
    PictureAtlas atlas_;

    DrawingState drawing_;
    bool lineSmooth_ = false;
    bool mouseVisible_ = true;
    DrawTransform transform_;
    const DrawTexture* target_ = nullptr; // the canvas drawn into; null: the window

    double start_ = 0.0;
    std::shared_ptr<WebInput> input_;
    WebAudioDevice audio_;
};

} // namespace lawyer2d
