/*
 * Runs the game's drawing, input, clock and dialogs on a web page, with a WebGL 2 canvas as its
 * window. Shapes, pictures and text are placed by transform_ in the colour kept in drawing_, take
 * their texture from atlas_ and gather in list_ until a flush sends them to the executor.
 * OpenGraphics must come first: until it has made the context, context_ is not positive, drawing
 * calls do nothing and pictures are only stored. Code that clears or reads the frame directly
 * flushes first, so the order of the program's calls holds. PresentFrame ends each frame, lets the
 * browser run, then fits the canvas to the page again.
 */
#include "web_backend.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/atlas/picture_placing.h"
#include "platform/core/frame_placement.h"
#include "platform/core/runtime_error.h"
#include "platform/gl/gl_framebuffers.h"
#include "platform/gl/gl_textures.h"
#include "platform/text/text.h"
#include "platform/text_layout/glyph_placing.h"

namespace lawyer2d {

namespace {

constexpr const char* kOpenError = "Unable to set graphics mode";
// A CSS selector, as Emscripten's canvas calls take it; the scripts below look up the same element
// by its bare id, so the two must change together.
constexpr const char* kCanvas = "#canvas";
// Shows a message in the page in place of the canvas (no WebGL 2).
EM_JS(void, ShowPageMessage, (const char* text), {
    var canvas = document.getElementById('canvas');
    var message = document.createElement('p');
    message.id = 'message';
    message.textContent = UTF8ToString(text);
    if (canvas && canvas.parentNode) {
        // The canvas leaves the document here, which is why the other scripts that look it up by
        // id test for null before they touch its style.
        canvas.parentNode.replaceChild(message, canvas);
    } else {
        document.body.appendChild(message);
    }
});

EM_JS(void, SetPageTitle, (const char* text), { document.title = UTF8ToString(text); });

// The program has returned: its last frame gives way to a line saying so,
// or to the failure it wrote on standard error (the page keeps the last
// lines), unless a message already stands in the canvas's place.
EM_JS(void, ShowProgramEnd, (int status), {
    if (document.getElementById('message') || typeof showMessage != 'function') return;
    showMessage(status == 0 ? 'The game has ended. Reload the page to play again.'
                            : 'The game stopped: ' + (Module['errorLines'] || []).join(' '));
});

// The pointer over the canvas: the page's own, or none.
EM_JS(void, ShowPointer, (int on), {
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.style.cursor = on ? "" : "none";
});

// Shakes the browser's pad `index` where it has a dual-rumble actuator; 0 where not.
EM_JS(int, ShakePad, (int index, float low, float high, int milliseconds), {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var pad = pads[index];
    var actuator = pad && pad.vibrationActuator;
    if (!actuator || typeof actuator.playEffect != 'function') return 0;
    if (actuator.effects && actuator.effects.indexOf('dual-rumble') < 0) return 0;
    var played = actuator.playEffect(
        'dual-rumble', {startDelay : 0, duration : milliseconds, strongMagnitude : low, weakMagnitude : high});
    if (played && played.catch) played.catch(function(){});
    return 1;
});

// In CSS pixels, not device pixels; PlaceCanvas multiplies by the device pixel ratio where it
// needs the latter.
EM_JS(int, PageWidth, (), { return window.innerWidth; });
EM_JS(int, PageHeight, (), { return window.innerHeight; });
EM_JS(int, PageIsFullScreen, (), { return document.fullscreenElement ? 1 : 0; });
// Full screen on or off. The browser grants it only while the player has
// just pressed a key or a button; asked at another time, it is asked again
// at the player's next key, click or touch, until it is granted or asked
// off.
EM_JS(void, AskPageFullScreen, (int on), {
    var page = document.documentElement;
    if (Module["stopWaitingForGesture"]) Module["stopWaitingForGesture"]();
    if (!on) {
        // Leaving full screen returns a promise too; its refusal is swallowed so that it does not
        // surface as an unhandled rejection.
        if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function(){});
        return;
    }
    if (document.fullscreenElement || !page.requestFullscreen) return;
    var gestures = [ "keydown", "mousedown", "touchend" ];
    var ask = function() {
        // A refusal is ignored and leaves the gesture listeners in place, so the next key, click
        // or touch asks again. Only success takes them away.
        page.requestFullscreen().then(
            function() {
                // Two quick gestures can each have a request under way; the first to succeed
                // deletes this function, so the second must test that it is still there.
                if (Module["stopWaitingForGesture"]) Module["stopWaitingForGesture"]();
            },
            function(){});
    };
    Module["stopWaitingForGesture"] = function() {
        // The last argument has to match the one given to addEventListener, or the browser finds
        // no such listener and keeps it.
        gestures.forEach(function(type) { window.removeEventListener(type, ask, true); });
        // The function's presence means that a request is waiting. As each new call of
        // AskPageFullScreen runs it first, at most one set of listeners is installed at a time.
        delete Module["stopWaitingForGesture"];
    };
    gestures.forEach(function(type) { window.addEventListener(type, ask, true); });
    if (!navigator.userActivation || navigator.userActivation.isActive) ask();
});

// Unfiltered scaling for whole multiples; the page's background the clear
// colour, and no scroll bars, while the canvas follows the page.
EM_JS(void, SetCanvasLook, (int sharp, int follows, int background), {
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.style.imageRendering = sharp ? "pixelated" : "";
    var style = document.body.style;
    style.overflow = follows ? "hidden" : "";
    style.background = follows ? "#" + (0x1000000 + background).toString(16).slice(1) : "";
});

// The browser's confirm box blocks the page's one thread until it is answered, so no frame or
// input callback runs meanwhile.
EM_JS(int, AskPage, (const char* text), { return window.confirm(UTF8ToString(text)) ? 1 : 0; });

// Resolves at the browser's next frame; the program's stack waits meanwhile.
// The page (and its tests) can tell from Module.framesShown how far it got,
// and from Module.firstFrameAt when (in ms since the page was opened) the
// first frame was drawn.
EM_ASYNC_JS(void, WaitForNextFrame, (), {
    if (!Module['framesShown']) Module['firstFrameAt'] = performance.now();
    Module['framesShown'] = (Module['framesShown'] || 0) + 1;
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

} // namespace

// The atlas gets this object as its TextureUploader and makes, fills and releases its textures
// through the private overrides below. start_ is the zero point of Milliseconds.
WebBackend::WebBackend()
    : list_(std::make_shared<DrawList>()), atlas_(this), start_(emscripten_get_now()),
      input_(std::make_shared<WebInput>()) {}

// The order matters: a texture released while the atlas closes comes back through ReleaseTexture,
// which uses list_ and the GL context. The list was given a plain pointer to the executor, so it
// is let go before the executor, and the context goes last.
WebBackend::~WebBackend() {
    atlas_.Close();
    list_.reset();
    executor_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// The first call makes the context, the executor, the atlas's white page and the input listeners;
// later calls keep them and only set a new frame size and fresh drawing state. A nonzero depth
// asks for full screen, zero for none. Throws RuntimeError on an empty size, and when WebGL 2 or
// the first texture cannot be had.
void WebBackend::OpenGraphics(int width, int height, int depth, int /*hertz*/) {
    if (width <= 0 || height <= 0)
        throw RuntimeError(kOpenError, "a canvas of " + std::to_string(width) + " x " + std::to_string(height) +
                                           " pixels has no room to draw in");
    if (context_ <= 0) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        // With no alpha channel the canvas is opaque, so blending in the game cannot let the page
        // behind show through.
        attributes.alpha = EM_FALSE;
        attributes.depth = EM_FALSE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        attributes.premultipliedAlpha = EM_FALSE;
        // The tests read the canvas between frames.
        attributes.preserveDrawingBuffer = EM_TRUE;
        // A positive result is a usable handle; zero or a negative one is a failure. That is why
        // the whole class tests context_ <= 0 rather than comparing with zero alone.
        context_ = emscripten_webgl_create_context(kCanvas, &attributes);
        if (context_ <= 0) {
            ShowPageMessage("This game needs WebGL 2, which this browser does not offer.");
            throw RuntimeError(kOpenError, "the browser offers no WebGL 2");
        }
        // GL calls act on the current context, so this must come before the executor, the texture
        // limit and the white page.
        emscripten_webgl_make_context_current(context_);
        executor_ = std::make_unique<WebGlDrawExecutor>();
        list_->Allocate(executor_.get());
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        atlas_.SetTextureLimit(maxSize);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (!atlas_.MakeWhitePage()) throw RuntimeError(kOpenError, "WebGL could not make the first texture");
        input_->Listen();
    } else {
        // What was gathered belongs to the frame as it was, so it is drawn before the sizes and
        // the state change.
        FlushDrawing();
    }
    requestedWidth_ = width;
    requestedHeight_ = height;
    // No real frame is 0 x 0, so this makes PlaceCanvas set the canvas, the executor's frame and
    // the bounds anew, even when the same size is asked for twice.
    width_ = height_ = 0;
    transform_.Reset();
    PlaceCanvas();
    list_->ResetState();
    target_ = nullptr;
    // PlaceCanvas may have applied the bounds of a canvas picture that was still the draw target,
    // and ResetState has run since; now the list gets the window's bounds and clip.
    ApplyTarget();
    // Full screen asked for with the opening, as on the desktop (granted
    // at once only just after a key or button was pressed).
    AskPageFullScreen(depth != 0 ? 1 : 0);

    drawing_.Reset();
    lineSmooth_ = false;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebBackend::SetWindowTitle(const std::string& title) { SetPageTitle(title.c_str()); }

void WebBackend::PresentFrame() {
    // All gathered drawing has to reach WebGL before the wait, as the browser shows the canvas
    // while the program is suspended.
    FlushDrawing();
    atlas_.EndFrame();
    // The page's event callbacks get to run during this wait, so new key and mouse input arrives
    // here. The Gamepad API has to be polled for its buttons and axes, hence the sampling just
    // after.
    WaitForNextFrame();
    input_->SamplePads();
    // The next frame is drawn for the page as it is now.
    PlaceCanvas();
}

// Works with three units: page (CSS) pixels for the area, device pixels for the drawable, and the
// frame's own pixels. Each result is compared with the one last placed, so an unchanged page costs
// no canvas, style or event work. For example, a page of 1280 x 720 at ratio 1.5 has a drawable of
// 1920 x 1080.
void WebBackend::PlaceCanvas() {
    if (context_ <= 0) return;
    const bool follows = options_.resizable || PageIsFullScreen();
    double ratio = emscripten_get_device_pixel_ratio();
    // Written as a negated range so that NaN, which fails every comparison, also falls back to 1.
    if (!(ratio >= 0.25 && ratio <= 16.0)) ratio = 1.0;
    // A page can report a width or height of 0; at least 1 keeps the canvas and the divisions
    // below valid.
    const int areaW = follows ? std::max(PageWidth(), 1) : requestedWidth_;
    const int areaH = follows ? std::max(PageHeight(), 1) : requestedHeight_;
    const int drawableW = std::max(static_cast<int>(std::lround(areaW * ratio)), 1);
    const int drawableH = std::max(static_cast<int>(std::lround(areaH * ratio)), 1);
    const bool none = options_.scale == ScaleMode::Unscaled;
    // Unscaled gives the game one frame pixel for each device pixel, so its frame can differ from
    // the size asked for: 640 x 480 at ratio 2, not following the page, becomes 1280 x 960. The
    // other modes keep the requested frame and scale how it is shown.
    const int frameW = none ? drawableW : requestedWidth_, frameH = none ? drawableH : requestedHeight_;
    const FramePlacement placement = PlaceFrame(options_.scale, frameW, frameH, drawableW, drawableH);
    if (frameW != width_ || frameH != height_) {
        // The gathered drawing was placed for the earlier size, so it goes out before SetFrame
        // changes it. Setting a canvas's size also clears it, by the HTML standard, which is one
        // more reason to do this only on a real change.
        FlushDrawing();
        emscripten_set_canvas_element_size(kCanvas, frameW, frameH);
        width_ = frameW;
        height_ = frameH;
        executor_->SetFrame(frameW, frameH);
        ApplyTarget();
    }
    // The placement is in device pixels and CSS sizes are in page pixels: a width of 1280 at ratio
    // 1.5 is shown as 853. The lower bound of 1 also protects the division for the pointer scale.
    const int shownW = std::max(static_cast<int>(std::lround(placement.width / ratio)), 1);
    const int shownH = std::max(static_cast<int>(std::lround(placement.height / ratio)), 1);
    if (shownW != shownWidth_ || shownH != shownHeight_) {
        emscripten_set_element_css_size(kCanvas, shownW, shownH);
        shownWidth_ = shownW;
        shownHeight_ = shownH;
    }
    // Frame pixels for each shown page pixel: a frame 640 wide shown 1280 wide gives 0.5. It uses
    // the rounded size that the canvas really has on the page.
    input_->SetPointerScale(static_cast<double>(frameW) / shownW, static_cast<double>(frameH) / shownH);
    input_->SetPageIsWindow(follows);
    // Compared in device pixels: the unfiltered look is used only where whole-number scaling
    // really enlarges the frame.
    const bool sharp = options_.scale == ScaleMode::Whole && placement.width > frameW;
    const DrawingState::ClearColour clear = drawing_.Clear();
    const auto byte = [](float unit) { return static_cast<int>(std::lround(unit * 255.0f)); };
    // Packs the clear colour as 0xRRGGBB: 1.0, 0.5, 0.0 rounds to 255, 128, 0 and gives 0xFF8000.
    // SetCanvasLook adds 0x1000000 and drops the first hex digit, so that leading zeros survive in
    // the CSS colour.
    const int background = (byte(clear.r) << 16) | (byte(clear.g) << 8) | byte(clear.b);
    // The colour fills the low 24 bits and the two flags sit above it, so one comparison covers
    // all three. The value is never negative, so the initial -1 in look_ always forces the first
    // update.
    const int look = (sharp ? 1 << 25 : 0) | (follows ? 1 << 24 : 0) | background;
    if (look != look_) {
        SetCanvasLook(sharp ? 1 : 0, follows ? 1 : 0, background);
        look_ = look;
    }
    // The first placement finds areaWidth_ at 0 and sends no event. Later changes do, including
    // one made by opening the graphics again at another size; the event carries page pixels.
    if (areaWidth_ > 0 && (areaW != areaWidth_ || areaH != areaHeight_))
        input_->Events().Push({.kind = TEventKind::kResized, .x = areaW, .y = areaH});
    areaWidth_ = areaW;
    areaHeight_ = areaH;
    drawableWidth_ = drawableW;
    drawableHeight_ = drawableH;
}

void WebBackend::SetWindowOptions(const WindowOptions& options) {
    options_ = options;
    // Before the graphics are open this returns at once; the options stay in options_ and
    // OpenGraphics applies them through its own call.
    PlaceCanvas();
}

void WebBackend::SetFullScreen(bool on) {
    if (context_ > 0) AskPageFullScreen(on ? 1 : 0);
}

bool WebBackend::IsFullScreen() { return context_ > 0 && PageIsFullScreen() != 0; }

void WebBackend::ClearFrame() {
    if (context_ <= 0) return;
    // glClear acts at once while draws wait in the list; without the flush, shapes drawn before
    // the clear would appear on top of it.
    FlushDrawing();
    if (target_) {
        // A canvas is made transparent again, as it was made.
        BindFramebuffer(target_->framebuffer);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The window's framebuffer must be bound again, since clears and pixel reads elsewhere
        // rely on finding it bound.
        BindFramebuffer(0);
        return;
    }
    const DrawingState::ClearColour c = drawing_.Clear();
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// ---------------------------------------------------------------- drawing state

void WebBackend::SetClearColor(int r, int g, int b) { drawing_.SetClearColor(r, g, b); }
void WebBackend::SetDrawColor(int r, int g, int b) { drawing_.SetDrawColor(r, g, b); }
void WebBackend::SetDrawAlpha(float alpha) { drawing_.SetDrawAlpha(alpha); }
// The list gets the value drawing_ returns, not the number the program passed.
void WebBackend::SetBlendMode(int mode) { list_->SetBlendMode(drawing_.SetBlendMode(mode)); }

void WebBackend::SetLineWidth(float width) {
    drawing_.SetLineWidth(width);
    list_->SetLineWidth(width);
}

void WebBackend::SetLineSmooth(bool on) {
    // Ignored before the graphics are open; OpenGraphics starts with smoothing off.
    if (context_ > 0) lineSmooth_ = on;
}

// ---------------------------------------------------------------- drawing

void WebBackend::FlushDrawing() {
    // The list gets its executor only when the context is made, so there is nothing to draw with
    // before that.
    if (context_ > 0) list_->Flush();
}

void WebBackend::DrawRectangle(float x, float y, float width, float height) {
    // Untextured shapes sample a white texel on an atlas page, so they go through the same
    // textured path as pictures, tinted by the drawing colour. When UseWhite returns false, the
    // shape is skipped.
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), false)) return;
    if (!transform_.Transformed()) {
        list_->AddSolidQuad(x, y, x + width, y + height, drawing_.Colour());
        return;
    }
    // The same point serves as both texture corners, so the whole quad samples the one white texel
    // and comes out in a single colour.
    const float u = list_->Texture()->whiteU, v = list_->Texture()->whiteV;
    transform_.PlaceQuad(*list_, drawing_.Colour(), x, y, 0.0f, 0.0f, width, height, u, v, u, v);
}

void WebBackend::DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) {
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), lineSmooth_)) return;
    transform_.AddLine(*list_, drawing_.Colour(), x1, y1, x2, y2, lastPixel != 0, drawing_.LineWidth(), lineSmooth_);
}

void WebBackend::DrawPicture(const TImage& image, float x, float y, int /*frame*/) {
    // The common case, a picture on the page of the one before drawn
    // untransformed, goes straight to the draw list, as on the desktop.
    const PictureAtlas::Resolved& last = atlas_.LastResolved();
    // All four tests must hold: the same store as the last one resolved, a plain placement, no
    // transform, and a list already on that texture. Only then can the image's own texture
    // coordinates be used without asking the atlas; anything else goes through DrawImage.
    if (image.texture.get() == last.store && last.plain && !transform_.Transformed() && list_->Uses(last.texture)) {
        // The handle is the point of the picture put at (x, y): a 32 x 32 picture with handle (16,
        // 16) drawn at (100, 50) covers (84, 34) to (116, 66).
        const float x0 = x - image.handleX, y0 = y - image.handleY;
        const float x1 = x0 + static_cast<float>(image.width), y1 = y0 + static_cast<float>(image.height);
        list_->AddQuad(x0, y0, x1, y1, image.u0, image.v0, image.u1, image.v1, drawing_.Colour());
        return;
    }
    if (context_ > 0) DrawImage(image, x, y, 0.0f, 0.0f);
}

void WebBackend::DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy) {
    TextureStore* store = image.texture.get();
    if (context_ <= 0 || !store) return;
    // The picture's own turn after the transform's, in one matrix.
    if (const PictureAtlas::Resolved* found = atlas_.Resolve(store))
        PlacePicture(*list_, transform_, transform_.Then(degrees, sx, sy), drawing_.Colour(), *found, image, x, y);
}

// Does not test for a context; the caller does. A picture without a texture, or one the atlas
// cannot resolve, is left out silently.
void WebBackend::DrawImage(const TImage& image, float x, float y, float dx, float dy) {
    TextureStore* store = image.texture.get();
    if (!store) return;
    if (const PictureAtlas::Resolved* found = atlas_.Resolve(store))
        PlacePicture(*list_, transform_, drawing_.Colour(), *found, image, x, y, dx, dy);
}

void WebBackend::DrawPictureRect(const TImage& image, float x, float y, int sx, int sy, int sw, int sh) {
    TextureStore* store = image.texture.get();
    if (context_ <= 0 || !store) return;
    if (const PictureAtlas::Resolved* found = atlas_.Resolve(store))
        PlacePicturePart(*list_, transform_, drawing_.Colour(), *found, image, x, y, sx, sy, sw, sh);
}

void WebBackend::DrawText(const TFont& font, const std::string& text, float x, float y) {
    if (context_ <= 0) return;
    PlaceText(atlas_, *list_, transform_, drawing_.Colour(), font, text, x, y);
}

// ---------------------------------------------------------------- shapes and transform

void WebBackend::ProgramEnded(int status) {
    // The page lives on after the program returns, so the sound device is closed first to stop it
    // pulling from the program's source.
    CloseAudio();
    ShowProgramEnd(status);
}

void WebBackend::SetMouseVisible(bool on) {
    mouseVisible_ = on;
    ShowPointer(on ? 1 : 0);
}

void WebBackend::DrawOval(float x, float y, float width, float height) {
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), false)) return;
    transform_.AddOval(*list_, drawing_.Colour(), x, y, width, height);
}

void WebBackend::DrawOvalOutline(float x, float y, float width, float height) {
    // Oval and rectangle outlines are not smoothed: unlike polygon outlines and polylines, they
    // ask for the plain white texture and do not pass lineSmooth_ on.
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), false)) return;
    transform_.AddOvalOutline(*list_, drawing_.Colour(), drawing_.LineWidth(), x, y, width, height);
}

void WebBackend::DrawRectangleOutline(float x, float y, float width, float height) {
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), false)) return;
    transform_.AddRectangleOutline(*list_, drawing_.Colour(), drawing_.LineWidth(), x, y, width, height);
}

void WebBackend::DrawPoint(float x, float y) {
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), false)) return;
    transform_.AddPoint(*list_, drawing_.Colour(), x, y);
}

void WebBackend::DrawPolygon(float x, float y, std::span<const TPoint> points) {
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), false)) return;
    transform_.AddPolygon(*list_, drawing_.Colour(), x, y, PointsXY(points));
}

void WebBackend::DrawPolygonOutline(float x, float y, std::span<const TPoint> points) {
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), lineSmooth_)) return;
    transform_.AddPolygonOutline(*list_, drawing_.Colour(), drawing_.LineWidth(), lineSmooth_, x, y, PointsXY(points));
}

void WebBackend::DrawPolyline(std::span<const TPoint> points) {
    if (context_ <= 0 || !list_->UseWhite(atlas_.WhitePage(), lineSmooth_)) return;
    transform_.AddPolyline(*list_, drawing_.Colour(), drawing_.LineWidth(), lineSmooth_, PointsXY(points));
}

void WebBackend::SetRotation(float degrees) { transform_.SetRotation(degrees); }
void WebBackend::SetScale(float sx, float sy) { transform_.SetScale(sx, sy); }
void WebBackend::SetOrigin(float x, float y) { transform_.SetOrigin(x, y); }

void WebBackend::SetViewport(int x, int y, int width, int height) {
    transform_.SetViewport(x, y, width, height);
    // The viewport takes effect only as the list's clip, which ApplyTarget works out from
    // transform_.
    if (context_ > 0) ApplyTarget();
}

void WebBackend::ApplyTarget() {
    // The size is that of the canvas picture being drawn into, or of the frame when target_ is
    // null. This has to run after each change of target, viewport or frame size, or the list keeps
    // the old bounds and clip.
    const int w = target_ ? target_->width : width_, h = target_ ? target_->height : height_;
    list_->SetBounds(static_cast<float>(w), static_cast<float>(h));
    list_->SetClip(transform_.Clip(w, h));
}

// ---------------------------------------------------------------- pictures drawn into

TImagePtr WebBackend::CreateCanvas(int width, int height, int flags) {
    // Unlike CreatePicture, a canvas cannot wait for the context: before OpenGraphics, or when the
    // atlas cannot make one, the result is null.
    if (context_ <= 0) return nullptr;
    std::shared_ptr<AtlasTexture> texture = atlas_.NewCanvas(width, height, (flags & kPictureFiltered) != 0);
    if (!texture) return nullptr;
    auto canvas = std::make_shared<TImage>();
    canvas->width = width;
    canvas->height = height;
    canvas->texture = std::move(texture);
    return canvas;
}

void WebBackend::SetDrawTarget(const TImage* canvas) {
    if (context_ <= 0) return;
    const AtlasTexture* target = nullptr;
    if (canvas && canvas->texture) {
        const PictureAtlas::Resolved* found = atlas_.Resolve(canvas->texture.get());
        // Only a texture with a framebuffer can be drawn into. Null, an ordinary picture and one
        // that does not resolve all leave target null, which means the window.
        if (found && found->texture && found->texture->framebuffer) target = found->texture;
    }
    // A canvas this backend did not make: drawing goes into the window.
    target_ = target;
    list_->SetTarget(target_);
    ApplyTarget();
}

// Reads the window's frame, even while a canvas picture is the draw target. The result has the
// full size asked for, with what lies outside the frame left transparent black; with no context or
// an empty size it is an empty pixmap.
TPixmap WebBackend::GrabPixels(int x, int y, int width, int height) {
    TPixmap grab;
    if (context_ <= 0 || width <= 0 || height <= 0) return grab;
    FlushDrawing();
    grab.width = width;
    grab.height = height;
    grab.hasAlpha = true;
    grab.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // The part of the rectangle inside the canvas, in 64 bits so that no sum overflows.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
    // With x = -5 and width = 20, x0 is 0 and x1 is 15, so 15 columns are read and land from
    // column 5 of the result.
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, width_);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + height, height_);
    if (x0 >= x1 || y0 >= y1) return grab;
    const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> read(row * h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: in a frame 480 high, 20 rows from y = 10 start at GL row 480
    // - 10 - 20 = 450.
    glReadPixels(static_cast<int>(x0), height_ - static_cast<int>(y0) - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                 read.data());
    // GL's rows run up from the bottom; what shows in the page is opaque.
    for (int r = 0; r < h; ++r) {
        std::uint8_t* to = grab.Pixel(static_cast<int>(x0 - x), static_cast<int>(y0 - y) + r);
        // Turns the rows over: the first row of the result comes from the last row read.
        std::memcpy(to, read.data() + row * (h - 1 - r), row);
        for (int c = 0; c < w; ++c) to[c * 4 + 3] = 255;
    }
    return grab;
}

// ---------------------------------------------------------------- pictures

namespace {

// Pixels that can become a picture: some, and as many bytes as their size says.
bool WholePixmap(const TPixmap& pixels) {
    // A 2 x 3 picture needs exactly 24 bytes. Both forms of CreatePicture refuse anything else
    // before the atlas sees it, so the stated size can be relied on from there.
    return !pixels.Empty() && pixels.rgba.size() == static_cast<std::size_t>(pixels.width) * pixels.height * 4;
}

} // namespace

TImagePtr WebBackend::CreatePicture(const TPixmap& pixels, int flags) {
    if (!WholePixmap(pixels)) return nullptr;
    if (context_ > 0) return atlas_.Upload(pixels, flags);
    // No context yet: keep a copy of the pixels and upload on first draw.
    return atlas_.Defer(TPixmap(pixels), flags);
}

TImagePtr WebBackend::CreatePicture(TPixmap&& pixels, int flags) {
    // The check comes before any move, so a refused pixmap still holds its pixels for the caller.
    if (!WholePixmap(pixels)) return nullptr;
    if (context_ > 0) return atlas_.Upload(std::move(pixels), flags);
    return atlas_.Defer(std::move(pixels), flags);
}

// 0 means that the limit is not known yet, not that no picture fits.
int WebBackend::MaxPictureSize() { return context_ > 0 ? atlas_.MaxTextureSize() : 0; }

// ---------------------------------------------------------------- the atlas's textures

unsigned int WebBackend::MakeTexture(int width, int height, bool filtered) {
    return MakeGlTexture(width, height, filtered);
}

// Unchecked: asking WebGL for its errors waits for the GPU process, and a
// texture it made takes texels inside it.
bool WebBackend::WriteTexels(unsigned int name, int x, int y, int width, int height, const std::uint8_t* rgba) {
    WriteGlTexels(name, x, y, width, height, rgba);
    return true;
}

unsigned int WebBackend::MakeTarget(unsigned int name) {
    unsigned int framebuffer = MakeFramebuffer(name);
    // An error WebGL reports while attaching refuses the target too.
    if (framebuffer && glGetError() != GL_NO_ERROR) {
        // Zero is the sign of failure to the caller, so a refused framebuffer is deleted rather
        // than handed on.
        DeleteFramebuffer(framebuffer);
        framebuffer = 0;
    }
    if (framebuffer) {
        // A new canvas starts out fully transparent. The clear acts on the bound framebuffer, so
        // it counts on MakeFramebuffer leaving the new one bound.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The window's framebuffer is bound outside a list's drawing.
    BindFramebuffer(0);
    return framebuffer;
}

void WebBackend::ReleaseTexture(const AtlasTexture& texture) {
    // The list has to let go of the texture before its GL name is deleted, as it may still hold
    // drawing that uses it.
    list_->Forget(&texture);
    if (&texture == target_) {
        // target_ is a plain pointer into the atlas's textures; drawing returns to the window here
        // so that it does not dangle.
        target_ = nullptr;
        ApplyTarget();
    }
    if (context_ <= 0) return;
    if (texture.framebuffer) DeleteFramebuffer(texture.framebuffer);
    DeleteGlTexture(texture.id);
}

WindowSizes WebBackend::Sizes() {
    WindowSizes sizes;
    // The screen's size is available at any time; the other fields keep their defaults until the
    // graphics are open.
    emscripten_get_screen_size(&sizes.desktopWidth, &sizes.desktopHeight);
    if (context_ <= 0) return sizes;
    sizes.graphicsWidth = width_;
    sizes.graphicsHeight = height_;
    // Window sizes are in page pixels, drawable sizes in device pixels and graphics sizes in frame
    // pixels, so the three can differ for the same canvas.
    sizes.windowWidth = areaWidth_;
    sizes.windowHeight = areaHeight_;
    sizes.drawableWidth = drawableWidth_;
    sizes.drawableHeight = drawableHeight_;
    return sizes;
}

// ---------------------------------------------------------------- clock and input

std::int32_t WebBackend::Milliseconds() {
    const double elapsed = emscripten_get_now() - start_;
    // Goes through unsigned types so that the count wraps, as converting a double too large for 32
    // signed bits directly is undefined. After 2147483647 ms, about 24.8 days, it continues from
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed)));
}

// Codes outside 1 to 255 read as not hit and not down, and are never passed on to the input.
int WebBackend::KeyWasHit(int key) { return key >= 1 && key <= 255 ? input_->TakeHits(key) : 0; }
int WebBackend::KeyIsDown(int key) { return key >= 1 && key <= 255 && input_->IsDown(key) ? 1 : 0; }
int WebBackend::MouseDown(int button) { return input_->ButtonDown(button) ? 1 : 0; }
int WebBackend::MousePosX() { return input_->X(); }
int WebBackend::MousePosY() { return input_->Y(); }
int WebBackend::MouseWheel(int axis) { return input_->TakeWheel(axis); }

bool WebBackend::PollEvent(TInputEvent& event) { return input_->Events().Take(event); }

void WebBackend::DropPendingInput() {
    // A key press can be waiting both as a counted hit and as a queued event, so both stores are
    // emptied.
    input_->DropHits();
    input_->Events().Clear();
}

int WebBackend::GamepadRumble(int pad, float low, float high, int milliseconds) {
    // The program's pad number is not the browser's index; a negative index means there is no such
    // pad, and the result is then 0, as when the pad cannot shake.
    const int index = input_->Pads().BrowserIndex(pad);
    return index >= 0 ? ShakePad(index, low, high, milliseconds) : 0;
}

int WebBackend::ConfirmDialog(const std::string& text, int /*serious*/) {
    // Hits and events from before the dialog are still owed to the program, so their state is
    // noted here and put back afterwards instead of clearing everything.
    const WebInput::Hits hitsBefore = input_->PendingHits();
    const std::size_t eventsBefore = input_->Events().Size();
    const int confirmed = AskPage(text.c_str());
    // The keys that answered the dialog must not reach the program; the page
    // sees no release of what was held while it was up.
    input_->RestoreHits(hitsBefore);
    // The queue is cut back to its earlier length: with 3 events waiting before and 2 added during
    // the dialog, the first 3 stay. ReleaseAll comes after the cut, so nothing it might queue is
    // lost.
    input_->Events().KeepFirst(eventsBefore);
    input_->ReleaseAll();
    return confirmed;
}

} // namespace lawyer2d
