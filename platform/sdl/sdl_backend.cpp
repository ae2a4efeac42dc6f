/*
 * Opens an SDL window with an OpenGL context and serves drawing, pictures, pixel reading, input
 * and window queries on it. Draw calls take their colour from drawing_, their geometry from
 * transform_ and their textures from atlas_, and queue the result in list_. The queue is flushed
 * before pixels are read, cleared or shown, so results keep the order of the calls.
 * PlaceFrameInWindow sets the frame's size and placement, from which drawing bounds, reads and
 * pointer positions are worked out. Nothing is drawn until OpenGraphics has made the window.
 */
#include "sdl_backend.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>

#include "address_space.h"
#include "confirm_dialog.h"
#include "gl_driver_preload.h"
#include "platform/atlas/picture_placing.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "platform/draw/polygon_triangles.h"
#include "platform/gl/gl_framebuffers.h"
#include "platform/gl/gl_textures.h"
#include "platform/text_layout/glyph_placing.h"
#include "video_system.h"
#include "x11_window.h"
#include "x_errors.h"

namespace lawyer2d {

// GL names are kept and passed as plain unsigned int, for example by MakeTexture and in
// ScaledFrame, whose texture_ is handed to GL by address. That compiles only while the two types
// are the same.
static_assert(std::is_same_v<GLuint, unsigned int>);

namespace {

constexpr const char* kOpenError = "Unable to set graphics mode";
// The widest and tallest window SDL makes; X refuses a few times more.
constexpr int kLargestWindowSide = 16384;
// Far more than a title bar shows; an X request holds no more than a few MB.
constexpr std::size_t kLongestTitle = 4096;

// `title`, cut at a character's start to at most kLongestTitle bytes.
std::string ShortenedTitle(const std::string& title) {
    if (title.size() <= kLongestTitle) return title;
    // In UTF-8 a byte of the form 10xxxxxx continues a character. If a three-byte character fills
    // bytes 4095 to 4097, the byte at 4096 is a continuation, so end steps back to 4095 and the
    // character is left out whole. The title is longer than the limit here, so title[end] exists.
    std::size_t end = kLongestTitle;
    while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
    return title.substr(0, end);
}

// What SDL says went wrong, after what was being done.
std::string SdlReason(const char* doing) {
    // SDL's message may be empty; the text then names just the action, without a dangling colon.
    const char* error = SDL_GetError();
    return error && *error ? std::string(doing) + ": " + error : std::string(doing);
}

// The key queries ask this first and answer 0 for other codes, before any events are pumped or
// input_ is asked.
bool ValidKey(int key) { return key >= 1 && key <= 255; }

// Pixels that can become a picture: some, and as many bytes as their size says.
bool WholePixmap(const TPixmap& pixels) {
    // The width is widened before multiplying, so the product is worked out in size_t rather than
    // int. A 2 x 3 picture must hold exactly 24 bytes.
    return !pixels.Empty() && pixels.rgba.size() == static_cast<std::size_t>(pixels.width) * pixels.height * 4;
}

// Names the window after the running program's file when no title was set. If the link cannot be
// read the result is empty rather than an exception, thanks to the error_code overload.
std::string WindowTitle() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.filename().string();
}

// Frame pixels with (0, 0) top-left over the viewport.
void SetProjection(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Giving the height as the bottom edge and 0 as the top turns GL's upward y axis over. In a
    // frame 480 high, y = 0 lies on the upper edge and y = 480 on the lower one.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The context's fixed state: no depth, textured vertex arrays (the executor
// turns the colour array on for the stretches that need one).
void SetUpContext() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    // Modulating multiplies each texel by the current colour. That is why a white texel gives a
    // shape its plain colour, and why white at full alpha shows a picture unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Rows are packed without padding, which matches the tightly packed byte vectors the pixel
    // reads below use.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

// Where no window manager makes a full-screen window cover the display, covers it.
void CoverDisplayWithoutWindowManager(SDL_Window* window) {
    // SDL answers a negative display index on failure; it is raised to 0, the first display. With
    // a window manager present, or no bounds to be had, the window is left as it is.
    SDL_Rect bounds{};
    if (!WithoutWindowManager(window) ||
        SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &bounds) != 0)
        return;
    PlaceXWindow(window, bounds.x, bounds.y, bounds.w, bounds.h);
}

} // namespace

// No window exists yet. Pictures made before OpenGraphics are deferred by CreatePicture, so the
// atlas must be able to hold them without a context.
SdlBackend::SdlBackend() : atlas_(this) {}

SdlBackend::~SdlBackend() {
    // The order matters: textures and the offscreen frame are given up while the context can still
    // take GL calls, then the context goes, and last the window it was made for.
    atlas_.Close();
    if (context_) frame_.Release();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video subsystem stays up until the process ends: shutting it
    // down unloads the X libraries SDL opened, and with them the record of
    // what they still hold, while the end of the process closes the display
    // anyway. A later backend only takes another reference to it.
}

// ---------------------------------------------------------------- window and frame

void SdlBackend::SetWindowTitle(const std::string& title) {
    // The shortened title is kept even without a window, because OpenGraphics reads it when it
    // makes one.
    title_ = ShortenedTitle(title);
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

// The first call starts the video system and makes the window and context; a later one resizes the
// same window. Both then run the shared set-up below, which puts drawing state, transform and
// target back to their defaults. A depth other than 0 asks for full screen. Failures are thrown as
// RuntimeError, and one thrown after the window was made leaves it in place, so the next call
// takes the resizing branch.
void SdlBackend::OpenGraphics(int width, int height, int depth, int hertz) {
    // Sizes are checked before anything is touched, so a refused size leaves an open window as it
    // was.
    if (width <= 0 || height <= 0)
        throw RuntimeError(kOpenError, "a window of " + std::to_string(width) + " x " + std::to_string(height) +
                                           " pixels has no room to draw in");
    if (width > kLargestWindowSide || height > kLargestWindowSide)
        throw RuntimeError(kOpenError, "a window of " + std::to_string(width) + " x " + std::to_string(height) +
                                           " pixels is larger than " + std::to_string(kLargestWindowSide) +
                                           " on a side");
    KeepXErrorsFromEndingTheProgram();
    const SettingUpGraphics settingUp;
    // Until the end of this call, which has made the window's context by then.
    // Not where the driver could not load (the window says why instead).
    std::optional<GlDriverPreload> preload;
    if (!videoStarted_) {
        if (GraphicsAddressSpaceShortfall().empty()) preload.emplace();
        // Let SIGINT and SIGTERM end the program rather than become a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // StartVideoSystem answers with a reason, or an empty string when it worked. videoStarted_
        // is set only after that, so a failed start is tried again by the next call.
        if (std::string why = StartVideoSystem(); !why.empty()) throw RuntimeError(kOpenError, std::move(why));
        videoStarted_ = true;
    }
    const bool fullScreen = depth != 0;
    if (!window_) {
        // Asked just before the window is made, and also when an earlier call had already started
        // the video system. An empty answer means there is enough room.
        if (std::string why = GraphicsAddressSpaceShortfall(); !why.empty())
            throw RuntimeError(kOpenError, std::move(why));
        // SDL reads these attributes when it makes the window and the context, so they have to be
        // set before both. The reset clears whatever values were set earlier.
        SDL_GL_ResetAttributes();
        // The drawing relies on the matrix stack, client-side arrays and texture environment,
        // which a core profile does not have.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Neither buffer is needed: SetUpContext turns the depth test off, and quads cover each
        // other in the order they are drawn.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Removes an older message, so that SdlReason does not blame the window's failure on
        // something that went wrong before.
        SDL_ClearError();
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
        if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
        // The string WindowTitle returns is a temporary, but it lives until the end of this whole
        // statement, so its characters stay valid while SDL makes the window.
        window_ = SDL_CreateWindow(title_.empty() ? WindowTitle().c_str() : title_.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) {
            const std::string doing =
                "SDL could not make a " + std::to_string(width) + " x " + std::to_string(height) + " OpenGL window";
            throw RuntimeError(kOpenError, SdlReason(doing.c_str()));
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            // The reason is copied out before the window is destroyed, since that call could
            // replace SDL's message. Clearing window_ makes a later OpenGraphics start over
            // instead of resizing a window without a context.
            std::string why = SdlReason("SDL could not make an OpenGL context for the window");
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            throw RuntimeError(kOpenError, std::move(why));
        }
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        atlas_.SetTextureLimit(maxSize);
        list_.Allocate(&executor_);
    } else {
        // The window stays (and with it the context and every picture); only
        // its size and mode change.
        list_.Flush();
        // Full screen is left first even when it is wanted again, so that the new size is applied
        // to an ordinary window before the mode is entered once more.
        if (SDL_SetWindowFullscreen(window_, 0) != 0)
            throw RuntimeError(kOpenError, SdlReason("SDL could not leave full screen"));
        SDL_SetWindowSize(window_, width, height);
        if (fullScreen && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
            throw RuntimeError(kOpenError, SdlReason("SDL could not go full screen"));
    }
    // SDL does not accept a minimum of 0, so a side without one gets 1: options of 320 and 0
    // become 320 x 1.
    if (options_.minWidth > 0 || options_.minHeight > 0)
        SDL_SetWindowMinimumSize(window_, std::max(options_.minWidth, 1), std::max(options_.minHeight, 1));
    // Remembered so that SetFullScreen can put the window back where no window manager does, even
    // when the window was opened full screen.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    windowedWidth_ = width;
    windowedHeight_ = height;
    if (fullScreen) {
        // Asks for the display mode nearest to the size and rate; a rate of 0 leaves the rate
        // open. When SDL finds no mode that is large enough, the window's display mode is left
        // alone.
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        wanted.refresh_rate = std::max(hertz, 0);
        SDL_DisplayMode closest{};
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
        CoverDisplayWithoutWindowManager(window_);
    }
    // Set before PlaceFrameInWindow, which takes the frame's size from these unless the frame is
    // unscaled.
    requestedWidth_ = width;
    requestedHeight_ = height;
    SetUpContext();
    PlaceFrameInWindow();
    executor_.ForgetGlState();

    drawing_.Reset();
    // Flag and GL state are set directly here, because SetLineSmooth returns early when the flag
    // already has the wanted value.
    lineSmooth_ = false;
    glDisable(GL_LINE_SMOOTH);
    list_.ResetState();
    transform_.Reset();
    // The canvas is dropped before ApplyTarget runs, so that bounds and clip are worked out from
    // the window's frame. The transform has been reset by then too, as the clip comes from it.
    target_ = nullptr;
    ApplyTarget();

    // Rectangles, lines and the other shapes are textured with this page's white texel, so without
    // it opening fails rather than leaving them undrawn.
    if (!atlas_.MakeWhitePage()) throw RuntimeError(kOpenError, "OpenGL could not make the first texture");
    // Lets PrepareDrawing do its work once more after this opening.
    drawingPrepared_ = false;
    pacer_.Start(window_, hertz);

    // The first frame must not be drawn over whatever the buffer held.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL holds on to an error until it is asked for, so this one question also covers earlier
    // calls of the set-up whose errors nobody has fetched.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        throw RuntimeError(kOpenError,
                           "OpenGL reported error " + std::to_string(error) + " while the window was set up");
}

// One transparent quad, drawn in the state OpenGraphics leaves (blend mode 1,
// whose alpha test drops it) from a small texture made like the white page:
// the driver makes what textured quads need in that state, which is what the
// first frame draws. Whatever was queued is drawn first, in its order, so no
// pixel changes. The texture is a scratch one, and the drawing is sent off
// at once: pictures uploaded to the pages meanwhile need not wait for it.
void SdlBackend::PrepareDrawing() {
    // The flag is set only once all the conditions hold. A call made in another blend mode
    // therefore does nothing, and a later one can still do the work.
    if (!window_ || drawingPrepared_ || drawing_.BlendMode() != 1 || !atlas_.WhitePage()) return;
    drawingPrepared_ = true;
    list_.Flush();
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::uint8_t clear[4 * 4 * 4] = {};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    {
        // No link to the atlas: the texture is deleted here, not by the atlas.
        AtlasTexture scratch(std::weak_ptr<AtlasLink>(), id, 4, 4, true, false);
        list_.UseTexture(&scratch);
        list_.AddQuad(0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, DrawList::PackColour(255, 255, 255, 0));
        // The list refers to the scratch texture by address, so it must let go of it before the
        // object's scope ends, and the quad must have been sent to GL before the name is deleted
        // below.
        list_.Forget(&scratch);
    }
    glDeleteTextures(1, &id);
    glFlush();
}

// Order matters: queued quads go into the frame first, then the offscreen frame, if there is one,
// is copied to the back buffer, and only then are the buffers swapped. Waiting comes before
// pumping, so input that arrived during the wait is already seen by the next frame.
void SdlBackend::PresentFrame() {
    if (!window_) return;
    list_.Flush();
    if (frame_.InUse()) {
        const DrawingState::ClearColour c = drawing_.Clear();
        const float clear[3] = {c.r, c.g, c.b};
        frame_.Compose(placement_.x, placement_.y, placement_.width, placement_.height, drawableHeight_, clear);
    }
    atlas_.EndFrame();
    SDL_GL_SwapWindow(window_);
    pacer_.Wait();
    // Keeps the window answering the system even when nothing asks for input.
    PumpEvents();
    // The next frame is drawn for the window as it is now.
    input_.TakeSizeChanged();
    PlaceFrameInWindow();
}

// Works out where the frame lies in the drawable and brings viewport, projection, clip and
// executor into line with it. It runs after opening, after each presented frame and when the
// options change, so it must cost little when nothing moved.
void SdlBackend::PlaceFrameInWindow() {
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
    // A drawable without area would give a frame without area, and ReadFrame divides by the
    // frame's size; the requested size stands in for it.
    if (drawableW <= 0 || drawableH <= 0) {
        drawableW = requestedWidth_;
        drawableH = requestedHeight_;
    }
    // Unscaled, the frame is as large as the drawable and follows it when the window is resized.
    // In the other modes it keeps the requested size and only its placement changes.
    const bool none = options_.scale == ScaleMode::Unscaled;
    const int frameW = none ? drawableW : requestedWidth_, frameH = none ? drawableH : requestedHeight_;
    const FramePlacement placement = PlaceFrame(options_.scale, frameW, frameH, drawableW, drawableH);
    // The offscreen frame is worth its copy only when pixels get larger. At the same size or
    // smaller, drawing goes straight to the window.
    const bool sharp = options_.scale == ScaleMode::Whole && placement.width > frameW;
    // Leaving early avoids a flush when nothing has changed. The last comparison catches a switch
    // between offscreen and direct drawing that leaves all the sizes alike.
    if (placement == placement_ && frameW == width_ && frameH == height_ && drawableW == drawableWidth_ &&
        drawableH == drawableHeight_ && sharp == frame_.InUse())
        return;
    list_.Flush();
    width_ = frameW;
    height_ = frameH;
    placement_ = placement;
    drawableWidth_ = drawableW;
    drawableHeight_ = drawableH;
    // Use binds the offscreen frame, which is drawn at its own size from its own corner; Compose
    // does the enlarging later. If the frame cannot be made, the same picture is scaled by the
    // viewport instead.
    if (sharp && frame_.Use(frameW, frameH)) {
        glViewport(0, 0, frameW, frameH);
    } else {
        frame_.StopUsing();
        // GL counts the viewport from the bottom. With a drawable 1080 high and a frame 800 high
        // placed 100 from the top, it starts at 1080 - 100 - 800 = 180.
        glViewport(placement.x, drawableH - placement.y - placement.height, placement.width, placement.height);
    }
    // The projection spans the frame's logical size, whatever the viewport's size is, so drawing
    // coordinates do not change when the window does.
    SetProjection(frameW, frameH);
    ApplyTarget();
    // The executor gets the same rectangle as the viewport just set, along with the framebuffer it
    // lies in: the offscreen one, or 0 for the window's own.
    if (frame_.InUse())
        executor_.SetFrame(frameW, frameH, {0, 0, frameW, frameH, frame_.Framebuffer()});
    else
        executor_.SetFrame(
            frameW, frameH,
            {placement.x, drawableH - placement.y - placement.height, placement.width, placement.height, 0});
}

// Clears whatever drawing currently goes into. The flush comes first so that quads queued before
// the clear are covered by it instead of appearing on top.
void SdlBackend::ClearFrame() {
    if (!window_) return;
    list_.Flush();
    if (target_) {
        // A canvas is made transparent again, as it was made.
        BindFramebuffer(target_->framebuffer);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Outside a list's drawing the frame is expected to be bound; the pixel reads and later
        // clears would otherwise work on the canvas.
        BindFramebuffer(frame_.Framebuffer());
        return;
    }
    const DrawingState::ClearColour c = drawing_.Clear();
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// ---------------------------------------------------------------- drawing state

void SdlBackend::SetClearColor(int r, int g, int b) { drawing_.SetClearColor(r, g, b); }
// Colour and alpha need no flush. They are read through drawing_.Colour() when a shape is added,
// so shapes already queued keep the colour they were given.
void SdlBackend::SetDrawColor(int r, int g, int b) { drawing_.SetDrawColor(r, g, b); }
void SdlBackend::SetDrawAlpha(float alpha) { drawing_.SetDrawAlpha(alpha); }
// The list is handed what drawing_ returns, not the caller's number, so the two agree on the mode
// in force.
void SdlBackend::SetBlendMode(int mode) { list_.SetBlendMode(drawing_.SetBlendMode(mode)); }

void SdlBackend::SetLineWidth(float width) {
    // Kept in both places: the shape calls below read the width from drawing_ to build their
    // geometry, and the list has its own copy.
    drawing_.SetLineWidth(width);
    list_.SetLineWidth(width);
}

void SdlBackend::SetLineSmooth(bool on) {
    // GL_LINE_SMOOTH takes effect at once, so what is queued has to be drawn under the old setting
    // first. Without a window the call is ignored, and OpenGraphics starts with smoothing off.
    if (!window_ || on == lineSmooth_) return;
    list_.Flush();
    lineSmooth_ = on;
    if (on)
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
}

// ---------------------------------------------------------------- drawing

void SdlBackend::DrawRectangle(float x, float y, float width, float height) {
    // UseWhite puts the list on a texture with a white texel. Its second argument asks for the
    // soft-edge ramp as well, which a rectangle's hard edges do not need.
    if (!window_ || !list_.UseWhite(atlas_.WhitePage(), false)) return;
    if (!transform_.Transformed()) {
        list_.AddSolidQuad(x, y, x + width, y + height, drawing_.Colour());
        return;
    }
    // Both texture corners are the same white texel, so the quad is solid. The rectangle is given
    // as an anchor and corners relative to it: 10 x 4 at (100, 50) is anchor (100, 50) with
    // corners (0, 0) and (10, 4), which the transform then turns and scales.
    const float u = list_.Texture()->whiteU, v = list_.Texture()->whiteV;
    transform_.PlaceQuad(list_, drawing_.Colour(), x, y, 0.0f, 0.0f, width, height, u, v, u, v);
}

void SdlBackend::DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) {
    // Smooth lines fade out through the ramp, so the page is chosen with the current smoothing in
    // mind.
    if (!window_ || !list_.UseWhite(atlas_.WhitePage(), lineSmooth_)) return;
    transform_.AddLine(list_, drawing_.Colour(), x1, y1, x2, y2, lastPixel != 0, drawing_.LineWidth(), lineSmooth_);
}

void SdlBackend::DrawPicture(const TImage& image, float x, float y, int /*frame*/) {
    // The common case, a picture on the page of the one before drawn
    // untransformed, goes straight to the draw list, where one wholly inside
    // the window in the same colour is added without a call; transformed, it
    // goes straight to the transform. (A plain store is one that resolved to
    // a texture, and the list gathers on a texture only in a window.)
    const PictureAtlas::Resolved& last = atlas_.LastResolved();
    // This comparison replaces a Resolve call. It holds when the picture shares the store resolved
    // last and the list is still on that store's texture, so that texture coordinates and page are
    // both known to fit.
    const bool onLastPage = image.texture.get() == last.store && last.plain && list_.Uses(last.texture);
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    if (onLastPage && !transform_.Transformed()) {
        // The handle is the point of the picture that lands on (x, y). A 32 x 32 picture with
        // handle (16, 16) drawn at (100, 80) covers (84, 64) to (116, 96).
        const float x0 = x - image.handleX, y0 = y - image.handleY;
        list_.AddQuad(x0, y0, x0 + w, y0 + h, image.u0, image.v0, image.u1, image.v1, drawing_.Colour());
        return;
    }
    if (onLastPage) {
        // The picture's top-left about the point it is drawn at, as DrawImage places it.
        const float left = -image.handleX, top = -image.handleY;
        // The corners are passed relative to (x, y), so turning and scaling happen about the
        // handle. For a 32 x 32 picture with handle (16, 16) they are (-16, -16) and (16, 16).
        transform_.PlaceQuad(list_, drawing_.Colour(), x, y, left, top, left + w, top + h, image.u0, image.v0, image.u1,
                             image.v1);
        return;
    }
    // The general path: another page, a store that is not plain, or one not resolved yet. Without
    // a window nothing is drawn, and DrawImage leaves that test to its callers.
    if (window_) DrawImage(image, x, y, 0.0f, 0.0f);
}

void SdlBackend::DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy) {
    // As DrawPicture's transformed case, with the picture's own turn after the transform's.
    const DrawTransform::Matrix turn = transform_.Then(degrees, sx, sy);
    const PictureAtlas::Resolved& last = atlas_.LastResolved();
    // There is no untransformed shortcut here as in DrawPicture, since the picture's own angle and
    // scale are already part of turn.
    if (image.texture.get() == last.store && last.plain && list_.Uses(last.texture)) {
        const float left = -image.handleX, top = -image.handleY;
        const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
        transform_.PlaceQuad(list_, drawing_.Colour(), x, y, turn, left, top, left + w, top + h, image.u0, image.v0,
                             image.u1, image.v1);
        return;
    }
    if (window_) DrawImage(image, x, y, turn);
}

// Text goes through the same list, colour and transform as pictures and shapes, so it keeps its
// place in the order of drawing.
void SdlBackend::DrawText(const TFont& font, const std::string& text, float x, float y) {
    if (!window_) return;
    PlaceText(atlas_, list_, transform_, drawing_.Colour(), font, text, x, y);
}

// Draws a picture through the atlas, with (dx, dy) passed on to the placing. A picture without a
// store, or one the atlas cannot resolve, draws nothing.
void SdlBackend::DrawImage(const TImage& image, float x, float y, float dx, float dy) {
    TextureStore* store = image.texture.get();
    if (!store) return;
    if (const PictureAtlas::Resolved* found = atlas_.Resolve(store))
        PlacePicture(list_, transform_, drawing_.Colour(), *found, image, x, y, dx, dy);
}

// The same lookup for a picture with a turn of its own; the matrix already includes the current
// transform.
void SdlBackend::DrawImage(const TImage& image, float x, float y, const DrawTransform::Matrix& turn) {
    TextureStore* store = image.texture.get();
    if (!store) return;
    if (const PictureAtlas::Resolved* found = atlas_.Resolve(store))
        PlacePicture(list_, transform_, turn, drawing_.Colour(), *found, image, x, y);
}

void SdlBackend::DrawPictureRect(const TImage& image, float x, float y, int sx, int sy, int sw, int sh) {
    TextureStore* store = image.texture.get();
    // Unlike DrawImage, this is called from outside directly and so tests for the window itself.
    if (!window_ || !store) return;
    if (const PictureAtlas::Resolved* found = atlas_.Resolve(store))
        PlacePicturePart(list_, transform_, drawing_.Colour(), *found, image, x, y, sx, sy, sw, sh);
}

// ---------------------------------------------------------------- shapes

void SdlBackend::DrawOval(float x, float y, float width, float height) {
    // The window is tested first, so UseWhite does not switch the list's texture before there is a
    // context. The other shapes follow the same pattern, and draw nothing when no white page is to
    // be had.
    if (window_ && list_.UseWhite(atlas_.WhitePage(), false))
        transform_.AddOval(list_, drawing_.Colour(), x, y, width, height);
}

void SdlBackend::DrawOvalOutline(float x, float y, float width, float height) {
    // Oval and rectangle outlines do not ask for the ramp, even while line smoothing is on; they
    // are built from the line width alone.
    if (window_ && list_.UseWhite(atlas_.WhitePage(), false))
        transform_.AddOvalOutline(list_, drawing_.Colour(), drawing_.LineWidth(), x, y, width, height);
}

void SdlBackend::DrawRectangleOutline(float x, float y, float width, float height) {
    if (window_ && list_.UseWhite(atlas_.WhitePage(), false))
        transform_.AddRectangleOutline(list_, drawing_.Colour(), drawing_.LineWidth(), x, y, width, height);
}

void SdlBackend::DrawPolygon(float x, float y, std::span<const TPoint> points) {
    if (window_ && list_.UseWhite(atlas_.WhitePage(), false))
        transform_.AddPolygon(list_, drawing_.Colour(), x, y, PointsXY(points));
}

void SdlBackend::DrawPolygonOutline(float x, float y, std::span<const TPoint> points) {
    // An open or closed chain of lines follows the smoothing setting, so the same flag picks the
    // page here and is handed on to the geometry below. The two must agree, since soft edges need
    // the ramp.
    if (window_ && list_.UseWhite(atlas_.WhitePage(), lineSmooth_))
        transform_.AddPolygonOutline(list_, drawing_.Colour(), drawing_.LineWidth(), lineSmooth_, x, y,
                                     PointsXY(points));
}

void SdlBackend::DrawPolyline(std::span<const TPoint> points) {
    if (window_ && list_.UseWhite(atlas_.WhitePage(), lineSmooth_))
        transform_.AddPolyline(list_, drawing_.Colour(), drawing_.LineWidth(), lineSmooth_, PointsXY(points));
}

void SdlBackend::DrawPoint(float x, float y) {
    if (window_ && list_.UseWhite(atlas_.WhitePage(), false)) transform_.AddPoint(list_, drawing_.Colour(), x, y);
}

// ---------------------------------------------------------------- transform

void SdlBackend::SetRotation(float degrees) { transform_.SetRotation(degrees); }
// Rotation, scale and origin are taken into account when a shape is added, so changing them leaves
// queued shapes where they are and needs no flush.
void SdlBackend::SetScale(float sx, float sy) { transform_.SetScale(sx, sy); }
void SdlBackend::SetOrigin(float x, float y) { transform_.SetOrigin(x, y); }

// The transform keeps the viewport, but the list holds a clip worked out from it, which
// ApplyTarget has to renew.
void SdlBackend::SetViewport(int x, int y, int width, int height) {
    transform_.SetViewport(x, y, width, height);
    ApplyTarget();
}

// Gives the list the size and clip of whatever is drawn into: the canvas if there is one, else the
// frame. It must run after a change to target_, to the frame's size or to the viewport; otherwise
// quads are trimmed to the old area.
void SdlBackend::ApplyTarget() {
    const int w = target_ ? target_->width : width_, h = target_ ? target_->height : height_;
    list_.SetBounds(static_cast<float>(w), static_cast<float>(h));
    list_.SetClip(transform_.Clip(w, h));
}

// ---------------------------------------------------------------- pictures

TImagePtr SdlBackend::CreatePicture(const TPixmap& pixels, int flags) {
    // A pixmap that is empty, or whose bytes do not match its size, gives a null picture before
    // the atlas sees it.
    if (!WholePixmap(pixels)) return nullptr;
    if (window_) return atlas_.Upload(pixels, flags);
    // No context yet: keep a copy of the pixels and upload on first draw.
    return atlas_.Defer(TPixmap(pixels), flags);
}

// Takes the pixels over instead of copying them. When they are refused nothing has been moved yet,
// so the caller's pixmap is intact.
TImagePtr SdlBackend::CreatePicture(TPixmap&& pixels, int flags) {
    if (!WholePixmap(pixels)) return nullptr;
    if (window_) return atlas_.Upload(std::move(pixels), flags);
    return atlas_.Defer(std::move(pixels), flags);
}

// Before there is a window the answer is 0, as the limit is read from GL in OpenGraphics.
int SdlBackend::MaxPictureSize() { return window_ ? atlas_.MaxTextureSize() : 0; }

unsigned int SdlBackend::MakeTexture(int width, int height, bool filtered) {
    return MakeGlTexture(width, height, filtered);
}

bool SdlBackend::WriteTexels(unsigned int name, int x, int y, int width, int height, const std::uint8_t* rgba) {
    WriteGlTexels(name, x, y, width, height, rgba);
    // GL's upload calls return no result, so success is read from the error state, which the
    // question also resets.
    return glGetError() == GL_NO_ERROR;
}

// New texture storage has undefined contents, so it is cleared to transparent. The clear relies on
// MakeFramebuffer leaving the new framebuffer bound, and CreateCanvas binds the frame's again
// afterwards.
unsigned int SdlBackend::MakeTarget(unsigned int name) {
    const unsigned int framebuffer = MakeFramebuffer(name);
    if (!framebuffer) return 0;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return framebuffer;
}

// The list lets go first, while the texture still exists for anything queued on it. If the texture
// is the canvas being drawn into, drawing falls back to the frame, so target_ never points at a
// released texture.
void SdlBackend::ReleaseTexture(const AtlasTexture& texture) {
    list_.Forget(&texture);
    if (&texture == target_) {
        target_ = nullptr;
        ApplyTarget();
    }
    // Without a context there is nothing for GL to delete, but the list and target above still had
    // to drop their pointers.
    if (!context_) return;
    // Outside a list's drawing the window's framebuffer is bound, never a canvas's.
    if (texture.framebuffer) DeleteFramebuffer(texture.framebuffer);
    DeleteGlTexture(texture.id);
}

// ---------------------------------------------------------------- pictures drawn into

TImagePtr SdlBackend::CreateCanvas(int width, int height, int flags) {
    if (!window_ || !HaveFramebuffers()) return nullptr;
    std::shared_ptr<AtlasTexture> texture = atlas_.NewCanvas(width, height, (flags & kPictureFiltered) != 0);
    // Making the canvas binds its framebuffer, so the frame's is bound again before the result is
    // looked at; this way a failed attempt is undone as well.
    BindFramebuffer(frame_.Framebuffer());
    if (!texture) return nullptr;
    auto canvas = std::make_shared<TImage>();
    canvas->width = width;
    canvas->height = height;
    canvas->texture = std::move(texture);
    return canvas;
}

// Sends drawing into a canvas, or back into the window's frame for null. A picture without a
// framebuffer behind it counts as null.
void SdlBackend::SetDrawTarget(const TImage* canvas) {
    AtlasTexture* target = nullptr;
    if (canvas && canvas->texture) {
        const PictureAtlas::Resolved* found = atlas_.Resolve(canvas->texture.get());
        if (found && found->texture && found->texture->framebuffer) target = found->texture;
    }
    // A canvas this backend did not make: drawing goes into the window.
    target_ = target;
    // The list learns of the new target before ApplyTarget gives it that target's bounds and clip.
    list_.SetTarget(target);
    ApplyTarget();
}

// Copies part of the frame at logical size. The result has the size asked for, and pixels that lie
// outside the frame stay transparent black; only a failed read or a useless request gives an empty
// pixmap.
TPixmap SdlBackend::GrabPixels(int x, int y, int width, int height) {
    TPixmap grab;
    if (!window_ || width <= 0 || height <= 0) return grab;
    list_.Flush();
    grab.width = width;
    grab.height = height;
    grab.hasAlpha = true;
    grab.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // The part of the rectangle inside the frame, in 64 bits so that no sum overflows.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
    // With a frame 640 wide, x = -10 and a width of 30 give x0 = 0 and x1 = 20. Twenty columns are
    // read, and below they are stored from column x0 - x = 10 onwards.
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, width_);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + height, height_);
    // A rectangle wholly outside the frame is not an error: it comes back at full size and fully
    // transparent.
    if (x0 >= x1 || y0 >= y1) return grab;
    const TPixmap part =
        ReadFrame(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    if (part.Empty()) return {};
    for (int row = 0; row < part.height; ++row) {
        std::uint8_t* to = grab.Pixel(static_cast<int>(x0 - x), static_cast<int>(y0 - y) + row);
        // Copied row by row because the two pixmaps may differ in width; the part is never wider
        // than the room left in grab.
        std::memcpy(to, part.Pixel(0, row), static_cast<std::size_t>(part.width) * 4);
    }
    return grab;
}

// Reads a rectangle that must lie inside the frame and have some area, with the queue already
// flushed; GrabPixels sees to both. The result has logical size even when the window shows the
// frame scaled.
TPixmap SdlBackend::ReadFrame(int x, int y, int width, int height) {
    // Where the part lies in GL's pixels (rows up from the bottom): the
    // scaled frame's, or the drawable's at the frame's placement and scale.
    int gx = x, gy = height_ - y - height, gw = width, gh = height;
    // Offscreen, one logical pixel is one GL pixel, so scaling matters only when drawing goes
    // straight to the window and the placement differs in size from the frame.
    const bool scaled = !frame_.InUse() && (placement_.width != width_ || placement_.height != height_);
    if (!frame_.InUse()) {
        const double sx = static_cast<double>(placement_.width) / width_;
        const double sy = static_cast<double>(placement_.height) / height_;
        const auto at = [](double v) { return static_cast<int>(std::lround(v)); };
        gx = placement_.x + at(x * sx);
        // Both edges are rounded and the width is their difference, so neighbouring parts meet
        // without a gap. At scale 1.5 and placement 0, pixel 0 covers 0 to 2 and pixel 1 covers 2
        // to 3. When the frame is shrunk both edges can round to the same place, and the minimum
        // of 1 still leaves a pixel to read.
        gw = std::max(placement_.x + at((x + width) * sx) - gx, 1);
        const int top = placement_.y + at(y * sy);
        gh = std::max(placement_.y + at((y + height) * sy) - top, 1);
        // top counts down from the drawable's upper edge, while GL wants the lowest row counted
        // from the bottom.
        gy = drawableHeight_ - top - gh;
        glReadBuffer(GL_BACK);
    }
    TPixmap read;
    read.width = gw;
    read.height = gh;
    read.hasAlpha = true;
    const std::size_t row = static_cast<std::size_t>(gw) * 4;
    std::vector<std::uint8_t> flipped(row * gh);
    glReadPixels(gx, gy, gw, gh, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    read.rgba.resize(row * gh);
    // GL delivers the bottom row first. With gh = 3, row 0 of the result comes from row 2 of the
    // buffer.
    for (int r = 0; r < gh; ++r) std::memcpy(read.Pixel(0, r), flipped.data() + row * (gh - 1 - r), row);
    // The window has no alpha to speak of: what shows there is opaque.
    for (std::size_t i = 3; i < read.rgba.size(); i += 4) read.rgba[i] = 255;
    return scaled ? ResizePixels(read, width, height) : read;
}

// Reads the bound frame's pixels one for one, without resizing, and returns RGBA rows from the top
// down. Alpha is passed on as GL gives it, whereas ReadFrame makes it opaque.
std::vector<std::uint8_t> SdlBackend::ReadPixels(int x, int y, int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return {};
    list_.Flush();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * height), out(row * height);
    if (!frame_.InUse()) glReadBuffer(GL_BACK);
    // The start row is counted from the bottom: in a frame 480 high, y = 10 and a height of 20
    // start at GL row 450.
    glReadPixels(x, height_ - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    for (int r = 0; r < height; ++r) std::memcpy(out.data() + row * r, flipped.data() + row * (height - 1 - r), row);
    return out;
}

// Reads what the window would show, bars included, in drawable pixels from the top-left. It reads
// the back buffer, so an offscreen frame has to be copied there first.
std::vector<std::uint8_t> SdlBackend::ReadWindowPixels(int x, int y, int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return {};
    list_.Flush();
    const bool scaled = frame_.InUse();
    if (scaled) {
        const DrawingState::ClearColour c = drawing_.Clear();
        const float clear[3] = {c.r, c.g, c.b};
        // Compose does nothing unless the frame is in use, so it has to come before StopUsing,
        // which then makes the window's buffer the one that is read.
        frame_.Compose(placement_.x, placement_.y, placement_.width, placement_.height, drawableHeight_, clear);
        frame_.StopUsing();
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * height), out(row * height);
    glReadBuffer(GL_BACK);
    glReadPixels(x, drawableHeight_ - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    for (int r = 0; r < height; ++r) std::memcpy(out.data() + row * r, flipped.data() + row * (height - 1 - r), row);
    // The size is unchanged, so this only binds the offscreen frame again; the picture drawn so
    // far is kept and drawing can go on.
    if (scaled) frame_.Use(width_, height_);
    return out;
}

// ---------------------------------------------------------------- clock and input

std::int32_t SdlBackend::Milliseconds() { return static_cast<std::int32_t>(SDL_GetTicks()); }

// Does nothing until the video system or the gamepads have been started, so the input calls below
// can ask for it freely. Gamepads alone are enough, with no window open.
void SdlBackend::PumpEvents() {
    if (videoStarted_ || input_.Pads().Started()) input_.PumpEvents();
}

// Events are pumped before the count is taken, so a press that has just arrived is included.
int SdlBackend::KeyWasHit(int key) {
    if (!ValidKey(key)) return 0;
    PumpEvents();
    return input_.TakeHits(key);
}

int SdlBackend::KeyIsDown(int key) {
    if (!ValidKey(key)) return 0;
    PumpEvents();
    return input_.IsDown(key) ? 1 : 0;
}

int SdlBackend::MouseDown(int button) {
    // The number is tested first, so an unknown button answers 0 without touching SDL.
    if (button < 1 || button > 3 || !videoStarted_) return 0;
    PumpEvents();
    return InputState::ButtonDown(button) ? 1 : 0;
}

int SdlBackend::MousePosX() {
    if (!videoStarted_) return 0;
    PumpEvents();
    return PointerInFrame(false);
}

int SdlBackend::MousePosY() {
    if (!videoStarted_) return 0;
    PumpEvents();
    return PointerInFrame(true);
}

// Turns SDL's pointer position, given in window units, into frame pixels. On high-density displays
// the drawable has more pixels than the window has units, so both sizes are needed besides the
// placement. Without a window there is no frame, and SDL's numbers are returned as they are.
int SdlBackend::PointerInFrame(bool vertical) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (!window_) return vertical ? y : x;
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    if (vertical) return FrameCoordinate(y, windowH, drawableHeight_, placement_.y, placement_.height, height_);
    return FrameCoordinate(x, windowW, drawableWidth_, placement_.x, placement_.width, width_);
}

int SdlBackend::MouseWheel(int axis) {
    PumpEvents();
    return input_.TakeWheel(axis);
}

std::string SdlBackend::TypedText() {
    PumpEvents();
    return input_.TakeText();
}

void SdlBackend::SetMouseVisible(bool on) {
    if (videoStarted_) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}
// Until the video system runs there is no cursor to ask about, and it counts as visible.
bool SdlBackend::MouseVisible() { return !videoStarted_ || SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void SdlBackend::SetTextInput(bool on) {
    if (!videoStarted_) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
        // Text typed before the stop may still wait in SDL's queue. It is fetched and thrown away
        // here, so that TypedText does not return it when input is turned on again later.
        PumpEvents();
        input_.TakeText();
    }
}

// Starts gamepad support on first use and brings its state up to date. When it cannot be started
// the result is null, which the calls below turn into 0, false or an empty name.
Gamepads* SdlBackend::Pads() {
    if (!input_.StartPads()) return nullptr;
    PumpEvents();
    return &input_.Pads();
}

int SdlBackend::GamepadCount() {
    Gamepads* pads = Pads();
    return pads ? pads->Count() : 0;
}

int SdlBackend::GamepadConnected(int pad) {
    Gamepads* pads = Pads();
    return pads && pads->Connected(pad) ? 1 : 0;
}

std::string SdlBackend::GamepadName(int pad) {
    Gamepads* pads = Pads();
    return pads ? pads->Name(pad) : std::string();
}

int SdlBackend::GamepadButtonDown(int pad, int button) {
    Gamepads* pads = Pads();
    return pads && pads->ButtonDown(pad, button) ? 1 : 0;
}

int SdlBackend::GamepadButtonHit(int pad, int button) {
    Gamepads* pads = Pads();
    return pads ? pads->TakeHits(pad, button) : 0;
}

float SdlBackend::GamepadAxis(int pad, int axis) {
    Gamepads* pads = Pads();
    return pads ? pads->Axis(pad, axis) : 0.0f;
}

// Goes to the pads directly, so setting the zone neither starts gamepad support nor pumps events.
void SdlBackend::SetGamepadDeadZone(float zone) { input_.Pads().SetDeadZone(zone); }

int SdlBackend::GamepadRumble(int pad, float low, float high, int milliseconds) {
    Gamepads* pads = Pads();
    return pads && pads->Rumble(pad, low, high, milliseconds) ? 1 : 0;
}

// ---------------------------------------------------------------- window

void SdlBackend::SetWindowOptions(const WindowOptions& options) {
    // Kept even without a window, because OpenGraphics reads the options when it makes one.
    options_ = options;
    if (!window_) return;
    SDL_SetWindowResizable(window_, options.resizable ? SDL_TRUE : SDL_FALSE);
    // Set even when both minimums are 0, unlike in OpenGraphics: the resulting 1 x 1 replaces a
    // larger minimum from earlier options.
    SDL_SetWindowMinimumSize(window_, std::max(options.minWidth, 1), std::max(options.minHeight, 1));
    // The scale mode may have changed, so the frame is placed anew at once rather than after the
    // next present.
    PlaceFrameInWindow();
}

// SDL's desktop full-screen flag includes this bit, so both the mode-changing kind OpenGraphics
// uses and the desktop kind of SetFullScreen count.
bool SdlBackend::IsFullScreen() { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// Switches an open window without changing the display mode. The frame's size and placement are
// not touched here; PresentFrame adapts them after the next swap.
void SdlBackend::SetFullScreen(bool on) {
    if (!window_ || on == IsFullScreen()) return;
    list_.Flush();
    if (on) {
        // Position and size must be read before the switch, since afterwards SDL reports the
        // full-screen ones.
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
            CoverDisplayWithoutWindowManager(window_);
    } else if (SDL_SetWindowFullscreen(window_, 0) == 0 && WithoutWindowManager(window_)) {
        // Without a window manager nobody moves the window back, so it is put where it was before
        // full screen.
        PlaceXWindow(window_, windowedX_, windowedY_, windowedWidth_, windowedHeight_);
    }
}

// Fills in what can be known so far: nothing before the video system starts, the desktop's size
// after that, and the rest once a window exists. The graphics size is the frame's, while window
// and drawable sizes may differ on high-density displays.
WindowSizes SdlBackend::Sizes() {
    WindowSizes sizes;
    if (!videoStarted_) return sizes;
    PumpEvents();
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0, &desktop) == 0) {
        sizes.desktopWidth = desktop.w;
        sizes.desktopHeight = desktop.h;
    }
    if (!window_) return sizes;
    sizes.graphicsWidth = width_;
    sizes.graphicsHeight = height_;
    SDL_GetWindowSize(window_, &sizes.windowWidth, &sizes.windowHeight);
    SDL_GL_GetDrawableSize(window_, &sizes.drawableWidth, &sizes.drawableHeight);
    return sizes;
}

bool SdlBackend::HasFocus() {
    if (!window_) return false;
    // SDL updates the window's flags while it handles events, so they are pumped before the flag
    // is read.
    PumpEvents();
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Hands out the next queued event, with mouse positions converted from window units to frame
// pixels. Without a window they stay as SDL gave them.
bool SdlBackend::PollEvent(TInputEvent& event) {
    PumpEvents();
    if (!input_.Events().Take(event)) return false;
    const bool moved = event.kind == TEventKind::kMouseMoved;
    if ((moved || event.kind == TEventKind::kMousePressed || event.kind == TEventKind::kMouseReleased) && window_) {
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(window_, &windowW, &windowH);
        const auto frameX = [&](int x) {
            return FrameCoordinate(x, windowW, drawableWidth_, placement_.x, placement_.width, width_);
        };
        const auto frameY = [&](int y) {
            return FrameCoordinate(y, windowH, drawableHeight_, placement_.y, placement_.height, height_);
        };
        // A move is from where the pointer was, in the frame's pixels too.
        if (moved) {
            // The step is the difference of two converted positions, so steps add up to the
            // positions reported despite rounding. If window x goes from 10 to 13 and these
            // convert to 5 and 6, dx becomes 1. It has to be worked out before event.x is
            // overwritten below.
            event.dx = frameX(event.x) - frameX(event.x - event.dx);
            event.dy = frameY(event.y) - frameY(event.y - event.dy);
        }
        event.x = frameX(event.x);
        event.y = frameY(event.y);
    }
    return true;
}

// Pumping first brings in what SDL still holds, so input made before this call cannot turn up
// after it.
void SdlBackend::DropPendingInput() {
    PumpEvents();
    input_.DropHits();
    input_.Events().Clear();
}

// ---------------------------------------------------------------- dialog

int SdlBackend::ConfirmDialog(const std::string& text, int serious) {
    // Input that came before the dialog is collected now, so that it is part of what is remembered
    // and survives.
    PumpEvents();
    const InputState::Hits hitsBefore = input_.PendingHits();
    const std::size_t eventsBefore = input_.Events().Size();
    const bool confirmed = AskToConfirm(window_, text, serious != 0);
    // The keys that answered the dialog must not reach the program.
    PumpEvents();
    input_.RestoreHits(hitsBefore);
    // If 3 events were waiting before the dialog and 5 more came in while it was open, the first 3
    // are kept and the later ones dropped.
    input_.Events().KeepFirst(eventsBefore);
    return confirmed ? 1 : 0;
}

} // namespace lawyer2d
