/*
 * Stands in for a real window, input and sound device by logging operations and answering from
 * values set in advance. Drawing and window operations go through Record, which appends to calls
 * in the order they arrive; queries then take their answer from queues, sets or plain fields. Some
 * answers are used up by being read, such as key hits and wheel steps, while held keys and buttons
 * stay until the script changes them. Sound is pulled only when RenderAudio is called.
 * ScopedRecordingBackend installs one recorder and later restores the backend that was there
 * before.
 */
#include "recording_backend.h"

#include <utility>

#include "platform/core/runtime_error.h"

#include <algorithm>

namespace lawyer2d {

std::vector<std::string> RecordingBackend::Ops() const {
    std::vector<std::string> ops;
    ops.reserve(calls.size());
    for (const RecordedCall& call : calls) ops.push_back(call.op);
    return ops;
}

// The matches are copies, so they outlast ClearCalls, but their image and font pointers still
// refer to objects owned elsewhere.
std::vector<RecordedCall> RecordingBackend::CallsTo(const std::string& op) const {
    std::vector<RecordedCall> matching;
    for (const RecordedCall& call : calls)
        if (call.op == op) matching.push_back(call);
    return matching;
}

// The image is kept as a bare address: it identifies the picture and does not keep it alive.
// Comparing two RecordedCalls compares these addresses, not the pictures' contents.
void RecordingBackend::Record(std::string op, std::vector<double> args, std::string text, const TImage* image) {
    calls.push_back(RecordedCall{std::move(op), std::move(args), std::move(text), image});
}

void RecordingBackend::OpenGraphics(int width, int height, int depth, int hertz) {
    // Recorded before the possible throw, so a failed opening still shows up in calls while sizes
    // stays as it was. The casts are needed because int to double is a narrowing conversion inside
    // braces; floats elsewhere widen without one.
    Record("OpenGraphics", {double(width), double(height), double(depth), double(hertz)});
    if (failOpenGraphics) throw RuntimeError("Unable to set graphics mode");
    sizes.graphicsWidth = sizes.windowWidth = sizes.drawableWidth = width;
    sizes.graphicsHeight = sizes.windowHeight = sizes.drawableHeight = height;
}

void RecordingBackend::PresentFrame() {
    Record("PresentFrame");
    // The callback already finds this PresentFrame in calls, and can script input for the frame
    // that follows.
    if (onPresent) onPresent();
}

void RecordingBackend::SetWindowTitle(const std::string& title) { Record("SetWindowTitle", {}, title); }
void RecordingBackend::ClearFrame() { Record("ClearFrame"); }
// Colours are logged as they arrive, with no clamping, so a test sees exactly what was passed
// down.
void RecordingBackend::SetClearColor(int r, int g, int b) {
    Record("SetClearColor", {double(r), double(g), double(b)});
}
void RecordingBackend::SetDrawColor(int r, int g, int b) { Record("SetDrawColor", {double(r), double(g), double(b)}); }
void RecordingBackend::SetBlendMode(int mode) { Record("SetBlendMode", {double(mode)}); }
// The float is widened, not rounded: 0.1f is logged as the double nearest to that float, which
// does not equal the literal 0.1.
void RecordingBackend::SetDrawAlpha(float alpha) { Record("SetDrawAlpha", {alpha}); }
void RecordingBackend::SetLineWidth(float width) { Record("SetLineWidth", {width}); }
void RecordingBackend::SetLineSmooth(bool on) { Record("SetLineSmooth", {on ? 1.0 : 0.0}); }
void RecordingBackend::SetRotation(float degrees) { Record("SetRotation", {degrees}); }
void RecordingBackend::SetScale(float sx, float sy) { Record("SetScale", {sx, sy}); }
void RecordingBackend::SetOrigin(float x, float y) { Record("SetOrigin", {x, y}); }
void RecordingBackend::DrawOval(float x, float y, float width, float height) {
    Record("DrawOval", {x, y, width, height});
}
void RecordingBackend::DrawOvalOutline(float x, float y, float width, float height) {
    Record("DrawOvalOutline", {x, y, width, height});
}
void RecordingBackend::DrawRectangleOutline(float x, float y, float width, float height) {
    Record("DrawRectangleOutline", {x, y, width, height});
}
void RecordingBackend::DrawPoint(float x, float y) { Record("DrawPoint", {x, y}); }
// The source rectangle follows the position in args: x, y, sx, sy, sw, sh.
void RecordingBackend::DrawPictureRect(const TImage& image, float x, float y, int sx, int sy, int sw, int sh) {
    Record("DrawPictureRect", {x, y, double(sx), double(sy), double(sw), double(sh)}, {}, &image);
}
namespace {

// The leading arguments, then each point's x and y.
std::vector<double> PointArgs(std::vector<double> args, std::span<const TPoint> points) {
    // Points are flattened behind whatever args already holds: position (10, 20) with points (1,
    // 2) and (3, 4) gives 10, 20, 1, 2, 3, 4.
    for (const TPoint& p : points) {
        args.push_back(p.x);
        args.push_back(p.y);
    }
    return args;
}

} // namespace

void RecordingBackend::DrawPolygon(float x, float y, std::span<const TPoint> points) {
    Record("DrawPolygon", PointArgs({x, y}, points));
}
void RecordingBackend::DrawPolygonOutline(float x, float y, std::span<const TPoint> points) {
    Record("DrawPolygonOutline", PointArgs({x, y}, points));
}
void RecordingBackend::DrawPolyline(std::span<const TPoint> points) { Record("DrawPolyline", PointArgs({}, points)); }
void RecordingBackend::SetViewport(int x, int y, int width, int height) {
    Record("SetViewport", {double(x), double(y), double(width), double(height)});
}

void RecordingBackend::DrawRectangle(float x, float y, float width, float height) {
    Record("DrawRectangle", {x, y, width, height});
}

void RecordingBackend::DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) {
    Record("DrawLineSegment", {x1, y1, x2, y2, double(lastPixel)});
}

void RecordingBackend::DrawPicture(const TImage& image, float x, float y, int frame) {
    Record("DrawPicture", {x, y, double(frame)}, {}, &image);
}
void RecordingBackend::DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy) {
    Record("DrawTurnedPicture", {x, y, degrees, sx, sy}, {}, &image);
}

void RecordingBackend::DrawText(const TFont& font, const std::string& text, float x, float y) {
    Record("DrawText", {x, y}, text);
    // Record takes no font, so it is filled in on the entry just appended; nothing may be recorded
    // in between.
    calls.back().font = &font;
}

TImagePtr RecordingBackend::CreatePicture(const TPixmap& pixels, int flags) {
    auto image = std::make_shared<TImage>();
    image->width = pixels.width;
    image->height = pixels.height;
    // The entry holds the address of the picture being returned, so later draws of it can be
    // matched to its creation. The pixels are not kept, only their size.
    Record("CreatePicture", {double(pixels.width), double(pixels.height), double(flags)}, {}, image.get());
    return image;
}

int RecordingBackend::MaxPictureSize() { return maxPictureSize; }

TImagePtr RecordingBackend::CreateCanvas(int width, int height, int flags) {
    auto image = std::make_shared<TImage>();
    image->width = width;
    image->height = height;
    Record("CreateCanvas", {double(width), double(height), double(flags)}, {}, image.get());
    return image;
}

// A null canvas, meaning the window, is logged with a null image.
void RecordingBackend::SetDrawTarget(const TImage* canvas) { Record("SetDrawTarget", {}, {}, canvas); }

TPixmap RecordingBackend::GrabPixels(int x, int y, int width, int height) {
    Record("GrabPixels", {double(x), double(y), double(width), double(height)});
    TPixmap pixels;
    pixels.width = width;
    pixels.height = height;
    // Widening the first factor makes the whole product size_t, so large grabs do not overflow
    // int.
    pixels.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return pixels;
}

std::int32_t RecordingBackend::Milliseconds() {
    std::int32_t reading;
    // Queued readings go first and leave clockNow untouched. With 5 queued, clockNow 100 and
    // clockStep 16, the answers are 5, 100, 116.
    if (!clockReadings.empty()) {
        reading = clockReadings.front();
        clockReadings.pop_front();
    } else {
        reading = clockNow;
        // Wrap-around like the real 32-bit clock, without signed overflow.
        clockNow =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(clockNow) + static_cast<std::uint32_t>(clockStep));
    }
    // The logged argument is the answer given, since the query itself has none.
    Record("Milliseconds", {double(reading)});
    return reading;
}

int RecordingBackend::KeyWasHit(int key) {
    int hits = 0;
    if (auto found = keyHits.find(key); found != keyHits.end()) {
        hits = found->second;
        // Forgetting the count makes a second query answer 0 until the script adds hits again. The
        // record holds the key, not the count.
        keyHits.erase(found);
    }
    Record("KeyWasHit", {double(key)});
    return hits;
}

int RecordingBackend::KeyIsDown(int key) {
    Record("KeyIsDown", {double(key)});
    // Reading does not release the key; it stays down until it is taken out of keysDown.
    return keysDown.count(key) ? 1 : 0;
}

int RecordingBackend::MouseDown(int button) {
    Record("MouseDown", {double(button)});
    return buttonsDown.count(button) ? 1 : 0;
}

int RecordingBackend::MousePosX() {
    Record("MousePosX");
    return mouseX;
}

int RecordingBackend::MousePosY() {
    Record("MousePosY");
    return mouseY;
}

bool RecordingBackend::PollEvent(TInputEvent& event) {
    // With nothing queued, event is left unchanged.
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    return true;
}

void RecordingBackend::DropPendingInput() {
    // Only hits and queued events go. Held keys and buttons, wheel steps, typed text and gamepad
    // hits survive.
    keyHits.clear();
    events.clear();
}

int RecordingBackend::ConfirmDialog(const std::string& text, int serious) {
    Record("ConfirmDialog", {double(serious)}, text);
    // The default answer is used once the queue has run dry, and is never used up.
    if (dialogAnswers.empty()) return defaultDialogAnswer;
    const int answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

ScopedRecordingBackend::ScopedRecordingBackend()
    : backend_(std::make_shared<RecordingBackend>()), previous_(CurrentBackendShared()) {
    // previous_ has been read by now, in the initialiser list; reading it after this call would
    // save the recorder itself. Nested scopes must end in reverse order to restore correctly.
    SetBackend(backend_);
}

ScopedRecordingBackend::~ScopedRecordingBackend() { SetBackend(previous_); }

void RecordingBackend::SetFullScreen(bool on) {
    Record("SetFullScreen", {on ? 1.0 : 0.0});
    fullScreen = on;
}

// Axis 0 is wheelX and any other value is wheelY; only the one read is reset.
int RecordingBackend::MouseWheel(int axis) { return std::exchange(axis == 0 ? wheelX : wheelY, 0); }

std::string RecordingBackend::TypedText() { return std::exchange(typedText, std::string()); }

// The op name carries the state, so CallsTo("SetTextInput") finds nothing.
void RecordingBackend::SetTextInput(bool on) { Record(on ? "StartTextInput" : "StopTextInput"); }

std::string RecordingBackend::GamepadName(int pad) {
    const auto found = pads.find(pad);
    return found == pads.end() ? std::string() : found->second.name;
}

int RecordingBackend::GamepadButtonDown(int pad, int button) {
    const auto found = pads.find(pad);
    return found != pads.end() && found->second.buttonsDown.count(button) ? 1 : 0;
}

int RecordingBackend::GamepadButtonHit(int pad, int button) {
    // A lookup with find, because pads[pad] would insert the pad and so make it count as
    // connected.
    const auto found = pads.find(pad);
    if (found == pads.end()) return 0;
    // A button with no scripted hits gets a zero entry here and answers 0.
    return std::exchange(found->second.buttonHits[button], 0);
}

float RecordingBackend::GamepadAxis(int pad, int axis) {
    const auto found = pads.find(pad);
    if (found == pads.end()) return 0.0f;
    const auto value = found->second.axes.find(axis);
    return value == found->second.axes.end() ? 0.0f : value->second;
}

int RecordingBackend::GamepadRumble(int pad, float low, float high, int milliseconds) {
    // Logged even for a pad that is absent; only the answer tells the two cases apart.
    Record("GamepadRumble", {static_cast<double>(pad), low, high, static_cast<double>(milliseconds)});
    return pads.count(pad) ? 1 : 0;
}

} // namespace lawyer2d

namespace lawyer2d {

AudioOpening RecordingBackend::OpenAudio(AudioSource& source) {
    if (!audioDevice) return {false, "the recording backend was told it has no sound device"};
    // The source is borrowed, so it must outlive its use here, until CloseAudio or another source
    // replaces it.
    audioSource_ = &source;
    return {true, {}};
}

std::vector<float> RecordingBackend::RenderAudio(int frames) {
    // Starts as silence, which is what remains if no source is open. A negative count gives an
    // empty result.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * kAudioChannels, 0.0f);
    for (int done = 0; audioSource_ && done < frames; done += kAudioBufferFrames) {
        // The last request may be short: two and a half buffers are pulled as full, full, half.
        const int n = std::min(kAudioBufferFrames, frames - done);
        audioSource_->RenderAudio(out.data() + static_cast<std::size_t>(done) * kAudioChannels, n);
    }
    return out;
}

} // namespace lawyer2d
