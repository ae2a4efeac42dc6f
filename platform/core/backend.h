#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "input_event.h"
#include "picture.h"
#include "point.h"
#include "window.h"

namespace lawyer2d {

class TFont;

// The sizes window.h tells, all 0 before a window is open (the desktop's
// where the backend knows it).
struct WindowSizes {
    int graphicsWidth = 0, graphicsHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    int drawableWidth = 0, drawableHeight = 0;
    int desktopWidth = 0, desktopHeight = 0;
};

// What a sound device pulls its frames from, on the device's own thread:
// kAudioChannels interleaved floats a frame at kAudioRate, count frames at a
// time (at most kAudioBufferFrames). It must not allocate, lock for long or
// touch files.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void RenderAudio(float* frames, int count) = 0;
};

inline constexpr int kAudioRate = 48000;
inline constexpr int kAudioChannels = 2;
inline constexpr int kAudioBufferFrames = 256;

// How OpenAudio went: whether a device pulls from the source at all (a
// silent stand-in may pull at the device's pace), and, when nothing can be
// heard, why.
struct AudioOpening {
    bool pulls = false;
    std::string silentBecause; // empty when a real device plays
};

// The seam between the toolkit and the system. The free functions of
// runtime.h forward every operation that touches a window, OpenGL or the
// input devices to the current Backend. The real one lives in platform/sdl,
// the recording stand-in used by logic tests in platform/recording.
//
// Values reach a backend already normalised: alpha clamped to 0..1, flags -1
// replaced by the current defaults.
class Backend {
public:
    virtual ~Backend() = default;

    // Window and frame. OpenGraphics throws RuntimeError("Unable to set graphics mode").
    virtual void OpenGraphics(int width, int height, int depth, int hertz) = 0;
    // Nothing to do for a backend without windows.
    virtual void SetWindowTitle(const std::string& /*title*/) {}
    virtual void PresentFrame() = 0;
    // Gets ready for the first drawing where that takes time (a software
    // renderer compiles its shaders at the first textured draw), without
    // changing a pixel. Called while the program's thread would only wait.
    virtual void PrepareDrawing() {}
    virtual void ClearFrame() = 0;

    // Drawing state.
    virtual void SetClearColor(int r, int g, int b) = 0;
    virtual void SetDrawColor(int r, int g, int b) = 0;
    virtual void SetBlendMode(int mode) = 0;
    virtual void SetDrawAlpha(float alpha) = 0;
    virtual void SetLineWidth(float width) = 0;
    virtual void SetLineSmooth(bool on) = 0;
    // The drawing transform (runtime.h says what each does); the runtime
    // keeps it for its getters and resets it with OpenGraphics, as each
    // backend's OpenGraphics resets its own. A backend that ignores one
    // draws as if it were at its default.
    virtual void SetRotation(float /*degrees*/) {}
    virtual void SetScale(float /*sx*/, float /*sy*/) {}
    virtual void SetOrigin(float /*x*/, float /*y*/) {}
    virtual void SetViewport(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    // Shapes (runtime.h); a backend without them draws nothing for them.
    virtual void DrawOval(float /*x*/, float /*y*/, float /*width*/, float /*height*/) {}
    virtual void DrawOvalOutline(float /*x*/, float /*y*/, float /*width*/, float /*height*/) {}
    virtual void DrawRectangleOutline(float /*x*/, float /*y*/, float /*width*/, float /*height*/) {}
    virtual void DrawPoint(float /*x*/, float /*y*/) {}
    // A part inside the picture, not empty (runtime.h).
    virtual void DrawPictureRect(const TImage& /*image*/, float /*x*/, float /*y*/, int /*sx*/, int /*sy*/, int /*sw*/,
                                 int /*sh*/) {}
    // At least three points, at most kMaxPolygonPoints (runtime.h).
    virtual void DrawPolygon(float /*x*/, float /*y*/, std::span<const TPoint> /*points*/) {}
    // The same points as DrawPolygon's.
    virtual void DrawPolygonOutline(float /*x*/, float /*y*/, std::span<const TPoint> /*points*/) {}
    // At least two points, at most kMaxPolygonPoints (runtime.h).
    virtual void DrawPolyline(std::span<const TPoint> /*points*/) {}

    // Primitives.
    virtual void DrawRectangle(float x, float y, float width, float height) = 0;
    virtual void DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) = 0;
    virtual void DrawPicture(const TImage& image, float x, float y, int frame) = 0;
    // The picture turned by `degrees` and scaled by (sx, sy) about its
    // handle, then by the rotation and scale set (runtime.h). By default
    // the state calls: SetRotation and SetScale of the two together,
    // DrawPicture, and the rotation and scale the runtime holds set back.
    // That is exact while the scale set is as large across as down (either
    // sign) or the picture's own turn is a whole number of half turns;
    // otherwise the two make a shear, which one rotation and scale cannot
    // give, and the picture is drawn near it.
    virtual void DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy);
    // Text laid out by the font (text.h); (x, y) is the first baseline's left end.
    virtual void DrawText(const TFont& font, const std::string& text, float x, float y) = 0;

    // Pictures: upload decoded pixels (already masked as asked) into a picture
    // with its handle at (0, 0); nullptr when the backend cannot hold it.
    virtual TImagePtr CreatePicture(const TPixmap& pixels, int flags) = 0;
    // The same for pixels the backend may take, and free while it uploads
    // them; by default it reads them as the other does.
    virtual TImagePtr CreatePicture(TPixmap&& pixels, int flags) { return CreatePicture(std::as_const(pixels), flags); }
    // Pictures drawn into (runtime.h). CreateCanvas: a transparent picture
    // of that size that can become the draw target, nullptr when the
    // backend cannot make one. SetDrawTarget: where drawing goes from now
    // on, a canvas this backend made or null for the window; OpenGraphics
    // makes it the window again. GrabPixels: the frame's pixels in the
    // rectangle as drawn so far (rows top to bottom, opaque), transparent
    // where it lies outside the frame; empty when there is nothing to read.
    virtual TImagePtr CreateCanvas(int /*width*/, int /*height*/, int /*flags*/) { return nullptr; }
    virtual void SetDrawTarget(const TImage* /*canvas*/) {}
    virtual TPixmap GrabPixels(int /*x*/, int /*y*/, int /*width*/, int /*height*/) { return {}; }
    // Largest picture side the backend can hold (the GL texture limit); 0 = no limit known.
    virtual int MaxPictureSize() = 0;

    // Clock and input.
    virtual std::int32_t Milliseconds() = 0;
    virtual int KeyWasHit(int key) = 0;
    virtual int KeyIsDown(int key) = 0;
    virtual int MouseDown(int button) = 0;
    virtual int MousePosX() = 0;
    virtual int MousePosY() = 0;
    // The input event queue (input_event.h); a backend without one has no events.
    virtual bool PollEvent(TInputEvent& /*event*/) { return false; }
    virtual void DropPendingInput() {}

    virtual int ConfirmDialog(const std::string& text, int serious) = 0;

    // Sound: starts pulling from source until CloseAudio (one source at a
    // time; the source outlives the opening). By default there is no device.
    virtual AudioOpening OpenAudio(AudioSource& /*source*/) { return {false, "this backend has no sound device"}; }
    virtual void CloseAudio() {}

    // The window beyond OpenGraphics (window.h). The defaults are those of a
    // backend without windows.
    virtual void SetWindowOptions(const WindowOptions& options) { windowOptions_ = options; }
    virtual WindowOptions CurrentWindowOptions() { return windowOptions_; }
    virtual void SetFullScreen(bool /*on*/) {}
    virtual bool IsFullScreen() { return false; }
    virtual WindowSizes Sizes() { return {}; }
    virtual bool HasFocus() { return false; }

    // Wheel, text and gamepads (input_devices.h); none without a system.
    // MouseWheel: axis 0 x, 1 y; the steps since the last call, then 0.
    virtual int MouseWheel(int /*axis*/) { return 0; }
    virtual std::string TypedText() { return {}; }
    virtual void SetTextInput(bool /*on*/) {}
    // The program's main() is returning `status` (runtime.h, EndProgram).
    virtual void ProgramEnded(int /*status*/) {}
    virtual void SetMouseVisible(bool /*on*/) {}
    virtual bool MouseVisible() { return true; }
    virtual int GamepadCount() { return 0; }
    virtual int GamepadConnected(int /*pad*/) { return 0; }
    virtual std::string GamepadName(int /*pad*/) { return {}; }
    virtual int GamepadButtonDown(int /*pad*/, int /*button*/) { return 0; }
    virtual int GamepadButtonHit(int /*pad*/, int /*button*/) { return 0; }
    virtual float GamepadAxis(int /*pad*/, int /*axis*/) { return 0.0f; }
    virtual void SetGamepadDeadZone(float /*zone*/) {}
    virtual int GamepadRumble(int /*pad*/, float /*low*/, float /*high*/, int /*milliseconds*/) { return 0; }

private:
    WindowOptions windowOptions_;
};

// The backend that the runtime's free functions use. Until one is set, the
// first use makes the default backend: the one a linked backend library
// offered (the SDL backend offers itself), else a NullBackend, which answers
// without a window and whose OpenGraphics fails. SetBackend(nullptr) goes
// back to that start. A new backend draws into its window: the canvas that
// was the draw target is let go. Setting a backend is for the drawing
// thread; reading the current one is safe from any thread.
void SetBackend(std::shared_ptr<Backend> backend);
inline Backend& CurrentBackend();
std::shared_ptr<Backend> CurrentBackendShared();

namespace backend_detail {
// The current backend once there is one, for CurrentBackend's inline common
// case (every drawing call goes through it): one load, no call, no lock.
// Constant-initialised, so it is null before any constructor runs.
extern constinit std::atomic<Backend*> current;
// The rest of CurrentBackend: makes the default backend when none is set.
// Cold, so that the callers' common case needs no registers saved for it.
[[gnu::cold]] Backend& MakeCurrentBackend();
} // namespace backend_detail

inline Backend& CurrentBackend() {
    if (Backend* backend = backend_detail::current.load(std::memory_order_acquire)) [[likely]]
        return *backend;
    return backend_detail::MakeCurrentBackend();
}

// Called (before main) by a backend library linked into the program to make
// itself the default; the last offer wins.
using BackendMaker = std::shared_ptr<Backend> (*)();
void OfferDefaultBackend(BackendMaker make);

} // namespace lawyer2d
