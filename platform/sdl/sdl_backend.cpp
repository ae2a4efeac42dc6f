#include "sdl_backend.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "gl_textures.h"
#include "platform/runtime_error.h"

namespace {

constexpr const char* kOpenError = "Unable to set graphics mode";
constexpr std::size_t kMaxBatchQuads = 16384;
// Line quads sit on the pixel centres of their end points, nudged by a
// fraction of a pixel so that their edges never pass exactly through a pixel
// centre (where the rasteriser's tie rule would decide).
constexpr float kLineOffset = 0.5f - 1.0f / 64.0f;

std::uint32_t PackColour(int r, int g, int b, int a) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(std::clamp(r, 0, 255)),
                                   static_cast<std::uint8_t>(std::clamp(g, 0, 255)),
                                   static_cast<std::uint8_t>(std::clamp(b, 0, 255)),
                                   static_cast<std::uint8_t>(std::clamp(a, 0, 255))};
    std::uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

// SDL key codes to virtual-key numbers; 0 for keys without one.
int VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return 124 + (key - SDLK_F13);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_KP_0: return 96;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
    }
}

bool ValidKey(int key) { return key >= 1 && key <= 255; }

std::string WindowTitle() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.filename().string();
}

// The pixels with a one-pixel border that repeats their edge, so that
// filtering at the picture's edge never reads a neighbour on the page.
std::vector<std::uint8_t> WithBorder(const TPixmap& pixels) {
    const int w = pixels.width, h = pixels.height, bw = w + 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bw) * (h + 2) * 4);
    for (int y = -1; y <= h; ++y) {
        const std::uint8_t* src = pixels.Pixel(0, std::clamp(y, 0, h - 1));
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y + 1) * bw * 4;
        std::memcpy(dst, src, 4);
        std::memcpy(dst + 4, src, static_cast<std::size_t>(w) * 4);
        std::memcpy(dst + static_cast<std::size_t>(w + 1) * 4, src + static_cast<std::size_t>(w - 1) * 4, 4);
    }
    return out;
}

} // namespace

SdlBackend::SdlBackend() : link_(std::make_shared<GlLink>()), heldScancodes_(SDL_NUM_SCANCODES, 0) {
    link_->backend = this;
}

SdlBackend::~SdlBackend() {
    whitePage_.reset();
    filteredPages_.clear();
    nearestPages_.clear();
    // Textures still held by pictures are freed with the context.
    link_->backend = nullptr;
    link_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video subsystem stays up until the process ends: shutting it
    // down unloads the X libraries SDL opened, and with them the record of
    // what they still hold, while the end of the process closes the display
    // anyway. A later backend only takes another reference to it.
}

// ---------------------------------------------------------------- window and frame

void SdlBackend::OpenGraphics(int width, int height, int depth, int hertz) {
    if (width <= 0 || height <= 0) throw RuntimeError(kOpenError);
    if (!videoStarted_) {
        // Let SIGINT and SIGTERM end the program rather than become a quit event.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw RuntimeError(kOpenError);
        videoStarted_ = true;
    }
    const bool fullScreen = depth != 0;
    if (!window_) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL;
        if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
        window_ = SDL_CreateWindow(WindowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
        if (!window_) throw RuntimeError(kOpenError);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            throw RuntimeError(kOpenError);
        }
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        maxTextureSize_ = maxSize;
        pageSize_ = std::min(2048, maxTextureSize_);
        vertices_.resize(kMaxBatchQuads * 4);
    } else {
        // The window stays (and with it the context and every picture); only
        // its size and mode change.
        Flush();
        if (SDL_SetWindowFullscreen(window_, 0) != 0) throw RuntimeError(kOpenError);
        SDL_SetWindowSize(window_, width, height);
        if (fullScreen && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
            throw RuntimeError(kOpenError);
    }
    if (fullScreen) {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        wanted.refresh_rate = std::max(hertz, 0);
        SDL_DisplayMode closest{};
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest)) SDL_SetWindowDisplayMode(window_, &closest);
    }
    width_ = width;
    height_ = height;

    int drawableW = width, drawableH = height;
    SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
    glViewport(0, 0, drawableW, drawableH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    clearR_ = clearG_ = clearB_ = 0;
    drawR_ = drawG_ = drawB_ = 255;
    alpha_ = 1.0f;
    blendMode_ = 1;
    lineWidth_ = 1.0f;
    lineSmooth_ = false;
    glDisable(GL_LINE_SMOOTH);
    UpdateColour();
    ApplyBlendMode();

    if (!whitePage_) {
        whitePage_ = NewTexture(pageSize_, pageSize_, true, true);
        if (!whitePage_) throw RuntimeError(kOpenError);
        filteredPages_.push_back(whitePage_);
    }

    // Pacing: vsync when it works and matches the rate, else a sleeping limiter.
    limiter_ = false;
    if (hertz > 0) {
        const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
        SDL_DisplayMode mode{};
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        const int refresh = SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        if (!vsync || (refresh != 0 && std::abs(refresh - hertz) > 1)) {
            if (vsync) SDL_GL_SetSwapInterval(0);
            limiter_ = true;
            period_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(1.0 / hertz));
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    lastDeadline_ = std::chrono::steady_clock::now();

    // The first frame must not be drawn over whatever the buffer held.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (glGetError() != GL_NO_ERROR) throw RuntimeError(kOpenError);
}

void SdlBackend::PresentFrame() {
    if (!window_) return;
    Flush();
    SDL_GL_SwapWindow(window_);
    Pace();
    // Keeps the window answering the system even when nothing asks for input.
    PumpEvents();
}

void SdlBackend::Pace() {
    if (!limiter_) return;
    const auto now = std::chrono::steady_clock::now();
    const auto deadline = lastDeadline_ + period_;
    if (now < deadline) {
        std::this_thread::sleep_until(deadline);
        lastDeadline_ = deadline;
    } else if (now - deadline > period_) {
        lastDeadline_ = now; // far behind: start again from here rather than rush
    } else {
        lastDeadline_ = deadline;
    }
}

void SdlBackend::ClearFrame() {
    if (!window_) return;
    Flush();
    glClearColor(static_cast<float>(clearR_) / 255.0f, static_cast<float>(clearG_) / 255.0f,
                 static_cast<float>(clearB_) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// ---------------------------------------------------------------- drawing state

void SdlBackend::SetClearColor(int r, int g, int b) {
    clearR_ = std::clamp(r, 0, 255);
    clearG_ = std::clamp(g, 0, 255);
    clearB_ = std::clamp(b, 0, 255);
}

void SdlBackend::SetDrawColor(int r, int g, int b) {
    drawR_ = r;
    drawG_ = g;
    drawB_ = b;
    UpdateColour();
}

void SdlBackend::SetDrawAlpha(float alpha) {
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    UpdateColour();
}

void SdlBackend::UpdateColour() {
    colour_ = PackColour(drawR_, drawG_, drawB_, static_cast<int>(std::lround(alpha_ * 255.0f)));
}

void SdlBackend::SetBlendMode(int mode) {
    if (mode < 1 || mode > 5) mode = 2;
    if (mode == blendMode_) return;
    Flush();
    blendMode_ = mode;
    ApplyBlendMode();
}

void SdlBackend::ApplyBlendMode() {
    if (!window_) return;
    if (blendMode_ == 1) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 0.5f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    switch (blendMode_) {
    case 3:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 4:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case 5:
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    default:
        glDisable(GL_BLEND);
        break;
    }
}

void SdlBackend::SetLineWidth(float width) {
    // Lines are quads, so a new width needs no flush.
    lineWidth_ = width;
}

void SdlBackend::SetLineSmooth(bool on) {
    if (!window_ || on == lineSmooth_) return;
    Flush();
    lineSmooth_ = on;
    if (on)
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
}

// ---------------------------------------------------------------- the batch

void SdlBackend::Flush() {
    if (used_ == 0) return;
    if (batchTexture_) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_->id);
        const Vertex* v = vertices_.data();
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->rgba);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(used_));
    }
    used_ = 0;
}

void SdlBackend::UseTexture(GlTexture* texture) {
    if (texture == batchTexture_) return;
    Flush();
    batchTexture_ = texture;
}

// Makes the batch's texture one with a white texel (and, for soft edges, a
// filtered ramp): the current page when it has one, else the white page.
bool SdlBackend::UseWhite(bool needRamp) {
    if (batchTexture_ && batchTexture_->atlas && (!needRamp || batchTexture_->filtered)) return true;
    if (!whitePage_) return false;
    UseTexture(whitePage_.get());
    return true;
}

SdlBackend::Vertex* SdlBackend::AddQuads(int quads) {
    const std::size_t count = static_cast<std::size_t>(quads) * 4;
    if (used_ + count > vertices_.size()) Flush();
    Vertex* v = vertices_.data() + used_;
    used_ += count;
    return v;
}

void SdlBackend::DrawRectangle(float x, float y, float width, float height) {
    if (!window_ || !UseWhite(false)) return;
    const float u = batchTexture_->whiteU, v = batchTexture_->whiteV;
    const float x1 = x + width, y1 = y + height;
    Vertex* q = AddQuads(1);
    q[0] = {x, y, u, v, colour_};
    q[1] = {x1, y, u, v, colour_};
    q[2] = {x1, y1, u, v, colour_};
    q[3] = {x, y1, u, v, colour_};
}

void SdlBackend::DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel) {
    if (!window_ || !UseWhite(lineSmooth_)) return;
    const double ax = static_cast<double>(x1) + kLineOffset, ay = static_cast<double>(y1) + kLineOffset;
    const double bx = static_cast<double>(x2) + kLineOffset, by = static_cast<double>(y2) + kLineOffset;
    double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length)) return;
    if (length == 0.0) {
        if (lastPixel == 0) return; // a segment from a point to itself without its end is empty
        dx = 1.0;
        dy = 0.0;
    } else {
        dx /= length;
        dy /= length;
    }
    // Along the line: half a pixel before the start, half a pixel before or after the end.
    const double endReach = lastPixel != 0 ? 0.5 : -0.5;
    const double sx = ax - dx * 0.5, sy = ay - dy * 0.5;
    const double ex = bx + dx * endReach, ey = by + dy * endReach;
    // Across it: the normal, scaled to half the width.
    const double width = std::isnan(lineWidth_) ? 1.0 : std::max(static_cast<double>(lineWidth_), 1.0);
    const double nx = -dy, ny = dx;
    const float u = batchTexture_->whiteU, v = batchTexture_->whiteV;
    auto corner = [&](double px, double py, double across, float cu) {
        return Vertex{static_cast<float>(px + nx * across), static_cast<float>(py + ny * across), cu, v, colour_};
    };
    if (!lineSmooth_) {
        const double half = width / 2.0;
        Vertex* q = AddQuads(1);
        q[0] = corner(sx, sy, half, u);
        q[1] = corner(ex, ey, half, u);
        q[2] = corner(ex, ey, -half, u);
        q[3] = corner(sx, sy, -half, u);
        return;
    }
    // Smoothed: a solid core and, on each long side, a one-pixel fade from
    // opaque to clear centred on the edge.
    const double core = std::max(width / 2.0 - 0.5, 0.0), outer = width / 2.0 + 0.5;
    const float opaque = batchTexture_->rampOpaqueU, clear = batchTexture_->rampClearU;
    Vertex* q = AddQuads(core > 0.0 ? 3 : 2);
    for (const double side : {1.0, -1.0}) {
        q[0] = corner(sx, sy, side * core, opaque);
        q[1] = corner(ex, ey, side * core, opaque);
        q[2] = corner(ex, ey, side * outer, clear);
        q[3] = corner(sx, sy, side * outer, clear);
        q += 4;
    }
    if (core > 0.0) {
        q[0] = corner(sx, sy, core, u);
        q[1] = corner(ex, ey, core, u);
        q[2] = corner(ex, ey, -core, u);
        q[3] = corner(sx, sy, -core, u);
    }
}

void SdlBackend::DrawPicture(const TImage& image, float x, float y, int /*frame*/) {
    if (!window_) return;
    TextureStore* store = image.texture.get();
    if (!store) return;
    if (store != cachedStore_ && !ResolveStore(store)) return;
    UseTexture(cachedTexture_);
    float u0 = image.u0, v0 = image.v0, u1 = image.u1, v1 = image.v1;
    if (cachedDeferred_) {
        u0 = cachedDeferred_->u0;
        v0 = cachedDeferred_->v0;
        u1 = cachedDeferred_->u1;
        v1 = cachedDeferred_->v1;
    }
    const float x0 = x - image.handleX, y0 = y - image.handleY;
    const float x1 = x0 + static_cast<float>(image.width), y1 = y0 + static_cast<float>(image.height);
    Vertex* q = AddQuads(1);
    q[0] = {x0, y0, u0, v0, colour_};
    q[1] = {x1, y0, u1, v0, colour_};
    q[2] = {x1, y1, u1, v1, colour_};
    q[3] = {x0, y1, u0, v1, colour_};
}

// Finds the texture behind a picture's store; false for a store this backend
// did not make or a deferred picture that cannot be uploaded.
bool SdlBackend::ResolveStore(TextureStore* store) {
    auto* gl = dynamic_cast<GlStore*>(store);
    if (!gl || gl->Link().lock() != link_) return false;
    if (auto* texture = dynamic_cast<GlTexture*>(gl)) {
        cachedTexture_ = texture;
        cachedDeferred_ = nullptr;
    } else if (auto* deferred = dynamic_cast<DeferredPicture*>(gl)) {
        if (!deferred->texture && !deferred->failed) {
            TImagePtr uploaded = Upload(deferred->pixels, deferred->flags);
            if (uploaded) {
                deferred->texture = std::static_pointer_cast<GlTexture>(uploaded->texture);
                deferred->u0 = uploaded->u0;
                deferred->v0 = uploaded->v0;
                deferred->u1 = uploaded->u1;
                deferred->v1 = uploaded->v1;
            } else {
                deferred->failed = true;
            }
            deferred->pixels = TPixmap{};
        }
        if (!deferred->texture) return false;
        cachedTexture_ = deferred->texture.get();
        cachedDeferred_ = deferred;
    } else {
        return false;
    }
    cachedStore_ = store;
    return true;
}

void SdlBackend::ForgetStore(const GlStore* store) {
    if (cachedStore_ == store) {
        cachedStore_ = nullptr;
        cachedTexture_ = nullptr;
        cachedDeferred_ = nullptr;
    }
}

void SdlBackend::ReleaseTexture(GlTexture* texture) {
    if (batchTexture_ == texture) {
        Flush();
        batchTexture_ = nullptr;
    }
    if (cachedTexture_ == texture) {
        cachedStore_ = nullptr;
        cachedTexture_ = nullptr;
        cachedDeferred_ = nullptr;
    }
    if (context_) glDeleteTextures(1, &texture->id);
}

// ---------------------------------------------------------------- pictures

std::shared_ptr<GlTexture> SdlBackend::NewTexture(int width, int height, bool filtered, bool atlas) {
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &id);
        return nullptr;
    }
    auto texture = std::make_shared<GlTexture>(link_, id, width, height, filtered, atlas);
    if (atlas) {
        // The reserved corner: a white block, then a ramp from opaque to clear white.
        std::uint8_t corner[GlTexture::kReservedHeight][GlTexture::kReservedWidth][4];
        for (auto& row : corner)
            for (int x = 0; x < GlTexture::kReservedWidth; ++x) {
                row[x][0] = row[x][1] = row[x][2] = 255;
                row[x][3] = x <= 4 ? 255 : 0;
            }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlTexture::kReservedWidth, GlTexture::kReservedHeight, GL_RGBA,
                        GL_UNSIGNED_BYTE, corner);
    }
    return texture;
}

TImagePtr SdlBackend::Upload(const TPixmap& pixels, int flags) {
    const bool filtered = (flags & kPictureFiltered) != 0;
    const int w = pixels.width, h = pixels.height;
    auto image = std::make_shared<TImage>();
    image->width = w;
    image->height = h;

    auto& pages = filtered ? filteredPages_ : nearestPages_;
    std::shared_ptr<GlTexture> page;
    int px = 0, py = 0;
    if (w + 2 <= pageSize_ && h + 2 <= pageSize_) {
        std::erase_if(pages, [](const std::weak_ptr<GlTexture>& p) { return p.expired(); });
        for (const auto& weak : pages) {
            auto candidate = weak.lock();
            if (candidate && candidate->Allocate(w + 2, h + 2, px, py)) {
                page = std::move(candidate);
                break;
            }
        }
        if (!page) {
            page = NewTexture(pageSize_, pageSize_, filtered, true);
            if (!page || !page->Allocate(w + 2, h + 2, px, py)) return nullptr;
            pages.push_back(page);
        }
        const std::vector<std::uint8_t> bordered = WithBorder(pixels);
        glBindTexture(GL_TEXTURE_2D, page->id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, px, py, w + 2, h + 2, GL_RGBA, GL_UNSIGNED_BYTE, bordered.data());
        const float size = static_cast<float>(pageSize_);
        image->u0 = static_cast<float>(px + 1) / size;
        image->v0 = static_cast<float>(py + 1) / size;
        image->u1 = static_cast<float>(px + 1 + w) / size;
        image->v1 = static_cast<float>(py + 1 + h) / size;
    } else {
        if (w > maxTextureSize_ || h > maxTextureSize_) return nullptr;
        page = NewTexture(w, h, filtered, false);
        if (!page) return nullptr;
        glBindTexture(GL_TEXTURE_2D, page->id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
        if (glGetError() != GL_NO_ERROR) return nullptr;
    }
    image->texture = std::move(page);
    return image;
}

TImagePtr SdlBackend::CreatePicture(const TPixmap& pixels, int flags) {
    if (pixels.Empty() || pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return nullptr;
    if (window_) return Upload(pixels, flags);
    // No context yet: keep the pixels and upload on first draw.
    auto image = std::make_shared<TImage>();
    image->width = pixels.width;
    image->height = pixels.height;
    image->texture = std::make_shared<DeferredPicture>(link_, pixels, flags);
    return image;
}

int SdlBackend::MaxPictureSize() { return window_ ? maxTextureSize_ : 0; }

std::vector<std::uint8_t> SdlBackend::ReadPixels(int x, int y, int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return {};
    Flush();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * height), out(row * height);
    glReadBuffer(GL_BACK);
    glReadPixels(x, height_ - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    for (int r = 0; r < height; ++r)
        std::memcpy(out.data() + row * r, flipped.data() + row * (height - 1 - r), row);
    return out;
}

// ---------------------------------------------------------------- clock and input

std::int32_t SdlBackend::Milliseconds() { return static_cast<std::int32_t>(SDL_GetTicks()); }

void SdlBackend::PumpEvents() {
    if (!videoStarted_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        const int key = VirtualKey(event.key.keysym.sym);
        const int scancode = event.key.keysym.scancode;
        if (key == 0 || event.key.repeat) break;
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) {
            if (heldScancodes_[scancode]) break; // already down
            heldScancodes_[scancode] = static_cast<std::uint8_t>(key);
        }
        if (hits_[key] < INT_MAX) ++hits_[key];
        ++held_[key];
        break;
    }
    case SDL_KEYUP: {
        const int scancode = event.key.keysym.scancode;
        // Release the key that this scancode pressed, even if the layout changed since.
        int key = 0;
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) {
            key = heldScancodes_[scancode];
            heldScancodes_[scancode] = 0;
        } else {
            key = VirtualKey(event.key.keysym.sym);
        }
        if (key != 0 && held_[key] > 0) --held_[key];
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            // The window's close button asks the same question as Escape.
            if (hits_[27] < INT_MAX) ++hits_[27];
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            held_.fill(0);
            std::fill(heldScancodes_.begin(), heldScancodes_.end(), 0);
        }
        break;
    default:
        // SDL_QUIT alone is ignored: signals end the program themselves.
        break;
    }
}

int SdlBackend::KeyWasHit(int key) {
    if (!ValidKey(key)) return 0;
    PumpEvents();
    const int hits = hits_[key];
    hits_[key] = 0;
    return hits;
}

int SdlBackend::KeyIsDown(int key) {
    if (!ValidKey(key)) return 0;
    PumpEvents();
    return held_[key] > 0 ? 1 : 0;
}

int SdlBackend::MouseDown(int button) {
    if (button < 1 || button > 3 || !videoStarted_) return 0;
    PumpEvents();
    static constexpr Uint32 masks[] = {SDL_BUTTON_LMASK, SDL_BUTTON_MMASK, SDL_BUTTON_RMASK};
    return (SDL_GetMouseState(nullptr, nullptr) & masks[button - 1]) ? 1 : 0;
}

// The pointer in the window's own pixels: full screen may show the window's
// width_ x height_ pixels stretched over a larger display mode.
int SdlBackend::MousePosX() {
    if (!videoStarted_) return 0;
    PumpEvents();
    int x = 0, shownWidth = 0;
    SDL_GetMouseState(&x, nullptr);
    if (window_) SDL_GetWindowSize(window_, &shownWidth, nullptr);
    if (shownWidth > 0 && shownWidth != width_)
        x = static_cast<int>(std::floor(static_cast<double>(x) * width_ / shownWidth));
    return x;
}

int SdlBackend::MousePosY() {
    if (!videoStarted_) return 0;
    PumpEvents();
    int y = 0, shownHeight = 0;
    SDL_GetMouseState(nullptr, &y);
    if (window_) SDL_GetWindowSize(window_, nullptr, &shownHeight);
    if (shownHeight > 0 && shownHeight != height_)
        y = static_cast<int>(std::floor(static_cast<double>(y) * height_ / shownHeight));
    return y;
}

// ---------------------------------------------------------------- dialog

int SdlBackend::ConfirmDialog(const std::string& text, int serious) {
    PumpEvents();
    const auto hitsBefore = hits_;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    SDL_MessageBoxData box{};
    box.flags = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = "Confirm";
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    // The keys that answered the dialog must not reach the program.
    PumpEvents();
    hits_ = hitsBefore;
    return shown && pressed == 1 ? 1 : 0;
}
