#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/backend.h"

namespace lawyer2d {

// One call that reached the backend: the operation's name, its numeric
// arguments in order, its text (dialog, DrawText), the picture drawn or made
// and the font drawn with.
struct RecordedCall {
    std::string op;
    std::vector<double> args;
    std::string text;
    const TImage* image = nullptr;
    const TFont* font = nullptr; // the font of a DrawText

    bool operator==(const RecordedCall&) const = default;
};

// A stand-in for the real backend in logic tests. It records every call and
// answers from a script that the test sets up: clock readings, keys held and
// hit, buttons, the mouse position, input events and the dialog's answers.
// PollEvent and DropPendingInput are not recorded: they are how input
// arrives, not calls a program makes on the window. Pictures are made
// with their size and no texture.
class RecordingBackend : public Backend {
public:
    // --- the record
    std::vector<RecordedCall> calls;
    std::vector<std::string> Ops() const; // every op name, in order
    std::vector<RecordedCall> CallsTo(const std::string& op) const; // the calls of one op
    void ClearCalls() { calls.clear(); }

    // --- the script
    // Milliseconds() answers the next queued reading; when none is queued it
    // answers clockNow and then advances it by clockStep.
    std::deque<std::int32_t> clockReadings;
    std::int32_t clockNow = 0;
    std::int32_t clockStep = 0;
    std::set<int> keysDown; // KeyIsDown answers 1 for these
    std::map<int, int> keyHits; // KeyWasHit answers and then forgets these counts
    std::set<int> buttonsDown; // MouseDown answers 1 for these
    int mouseX = 0;
    int mouseY = 0;
    std::deque<TInputEvent> events; // PollEvent hands these out in turn
    std::deque<int> dialogAnswers; // ConfirmDialog answers these in turn, then defaultDialogAnswer
    int defaultDialogAnswer = 0;
    int maxPictureSize = 0; // MaxPictureSize's answer; 0 = no limit
    bool failOpenGraphics = false; // OpenGraphics throws "Unable to set graphics mode"
    std::function<void()> onPresent; // run inside every PresentFrame, after it is recorded
    // The window beyond OpenGraphics: Sizes() answers `sizes` (OpenGraphics
    // sets the frame, window and drawable to its size); SetFullScreen is
    // recorded and kept, SetWindowOptions only kept (CurrentWindowOptions).
    WindowSizes sizes;
    bool fullScreen = false;
    bool focus = true;
    bool mouseVisible = true;
    // Wheel steps and typed text, taken (and then 0 or "") by their queries.
    int wheelX = 0, wheelY = 0;
    std::string typedText;
    // Gamepads by number: connected while present.
    struct Pad {
        std::string name;
        std::set<int> buttonsDown;
        std::map<int, int> buttonHits; // taken by GamepadButtonHit
        std::map<int, float> axes;
    };
    std::map<int, Pad> pads;

    // --- Backend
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
    void SetRotation(float degrees) override;
    void SetScale(float sx, float sy) override;
    void SetOrigin(float x, float y) override;
    void SetViewport(int x, int y, int width, int height) override;
    void DrawOval(float x, float y, float width, float height) override;
    void DrawOvalOutline(float x, float y, float width, float height) override;
    void DrawRectangleOutline(float x, float y, float width, float height) override;
    void DrawPoint(float x, float y) override;
    void DrawPictureRect(const TImage& image, float x, float y, int sx, int sy, int sw, int sh) override;
    void DrawPolygon(float x, float y, std::span<const TPoint> points) override; // x, y, then each point's x, y
    void DrawPolygonOutline(float x, float y, std::span<const TPoint> points) override; // as DrawPolygon
    void DrawPolyline(std::span<const TPoint> points) override; // each point's x, y
    void DrawRectangle(float x, float y, float width, float height) override;
    void DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) override;
    void DrawPicture(const TImage& image, float x, float y, int frame) override;
    void DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy) override;
    void DrawText(const TFont& font, const std::string& text, float x, float y) override;
    using Backend::CreatePicture;
    TImagePtr CreatePicture(const TPixmap& pixels, int flags) override;
    int MaxPictureSize() override;
    // Canvases are made with their size and no texture; the target is
    // recorded with the canvas as its picture (none for the window). A grab
    // answers transparent pixels of the size asked.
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
    void SetFullScreen(bool on) override;
    bool IsFullScreen() override { return fullScreen; }
    WindowSizes Sizes() override { return sizes; }
    bool HasFocus() override { return focus; }
    int MouseWheel(int axis) override;
    std::string TypedText() override;
    void SetTextInput(bool on) override;
    void SetMouseVisible(bool on) override {
        Record("SetMouseVisible", {on ? 1.0 : 0.0});
        mouseVisible = on;
    }
    bool MouseVisible() override { return mouseVisible; }
    int GamepadCount() override { return static_cast<int>(pads.size()); }
    int GamepadConnected(int pad) override { return pads.count(pad) ? 1 : 0; }
    std::string GamepadName(int pad) override;
    int GamepadButtonDown(int pad, int button) override;
    int GamepadButtonHit(int pad, int button) override;
    float GamepadAxis(int pad, int axis) override;
    void SetGamepadDeadZone(float zone) override { Record("SetGamepadDeadZone", {zone}); }
    int GamepadRumble(int pad, float low, float high, int milliseconds) override;

    // --- sound, rendered on demand
    bool audioDevice = true; // false: OpenAudio reports no device and nothing pulls
    AudioOpening OpenAudio(AudioSource& source) override;
    void CloseAudio() override { audioSource_ = nullptr; }
    bool AudioOpen() const { return audioSource_ != nullptr; }
    // Pulls `frames` stereo frames from the open source, a buffer of
    // kAudioBufferFrames at a time, as a device would; silence when none is open.
    std::vector<float> RenderAudio(int frames);

private:
    AudioSource* audioSource_ = nullptr;
    void Record(std::string op, std::vector<double> args = {}, std::string text = {}, const TImage* image = nullptr);
};

// Installs a fresh RecordingBackend as the runtime's backend for the life of
// the object, and puts the previous backend back afterwards.
class ScopedRecordingBackend {
public:
    ScopedRecordingBackend();
    ~ScopedRecordingBackend();
    ScopedRecordingBackend(const ScopedRecordingBackend&) = delete;
    ScopedRecordingBackend& operator=(const ScopedRecordingBackend&) = delete;

    RecordingBackend& operator*() { return *backend_; }
    RecordingBackend* operator->() { return backend_.get(); }

private:
    std::shared_ptr<RecordingBackend> backend_;
    std::shared_ptr<Backend> previous_;
};

} // namespace lawyer2d
