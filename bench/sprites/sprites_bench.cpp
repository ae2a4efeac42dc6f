// Alpha-blended 32x32 pictures (16 different ones) drawn per frame in a
// 640x512 window, unpaced, in three scenes:
//   A: whole-pixel positions inside the window, nearest filtering;
//   P: sub-pixel positions wrapping 16 px past every edge, bilinear filtering;
//   R: each picture turned by an angle of its own (changing every frame) and
//      scaled by a factor of its own between 0.5 and 2 about its centre, at
//      sub-pixel positions that keep it inside the window, bilinear filtering.
// Each scene at 10,000 and 50,000 pictures is drawn by
//   ours:          the toolkit's runtime (DrawPicture) on SdlBackend; for
//                  scene R each picture drawn with its own turn and scale,
//                  DrawPicture(picture, x, y, 0, degrees, sx, sy), and, as
//                  a second row, the same set before each picture by
//                  SetRotation and SetScale (three calls a picture);
//   bare GL:       several ways of drawing the same quads with OpenGL alone
//                  (client-array GL_QUADS, streamed-VBO GL_QUADS, streamed-VBO
//                  indexed GL_TRIANGLES, each as given and, for scene P, also
//                  trimmed to the window on the CPU; the quads both modulated
//                  by a white colour and with GL_REPLACE, as a program drawing
//                  untinted pictures would; for scene R the turned corners
//                  worked out on the CPU); the fastest is the baseline;
//   SDL_Renderer:  SDL2's opengl renderer, batched, one SDL_RenderCopyF a
//                  picture (SDL_RenderCopyExF for scene R).
// A frame is clear, draw, present. Then the CPU cost alone: the same frames
// with a 1x1 scissor, so that the rasteriser has next to nothing to fill, and
// glFinish in place of the present.
//
// Ours and SDL_Renderer have a window each and the bare ways share one (none
// has a depth or stencil buffer); all stay open. A program on its own draws
// every frame after one of its own, so each timed frame is one after the
// program's own: its turn makes its context current and draws the frame once
// untimed, then draws it again timed. The first frame after another
// program's costs 0.05-0.1 ms more here (state checked again, caches), more
// after a context switch, which the bare ways sharing one would mostly be
// spared. The machine may be shared: the programs take turns (a round is one
// turn of each, the first one changing from round to round), each ratio is
// taken within a round (paired), and the figures are the median ratio over
// the rounds with its quartiles.
//
//   sprites_bench [passes [frames|cpu|both [scenes]]]
//     passes: default 5; a pass is 9 rounds at 50,000 pictures, 21 at 10,000
//     frames or cpu: only whole frames, or only the CPU alone
//     scenes: the letters of the scenes to draw (default APR), e.g. R to
//       profile one scene alone

#define GL_GLEXT_PROTOTYPES 1 // the buffer-object calls, which libGL exports
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/disc_pictures.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/sdl/sdl_backend.h"

using namespace lawyer2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 512;
constexpr int kSide = 32;
constexpr int kKinds = 16;
constexpr int kCounts[] = {10000, 50000};

enum class Scene { A, P, R };
constexpr Scene kScenes[] = {Scene::A, Scene::P, Scene::R};
constexpr int kSceneCount = 3;
const char* SceneName(Scene scene) { return scene == Scene::A ? "A" : scene == Scene::P ? "P" : "R"; }
// Half the diagonal of a picture at the largest scale: a turned picture's
// centre this far from every edge keeps all of it inside the window.
constexpr float kTurnedReach = kSide * 2.0f * 0.7072f;

// Soft-edged discs of 16 colours.
std::vector<TPixmap> MakePixmaps() {
    std::vector<TPixmap> out;
    for (int k = 0; k < kKinds; ++k) out.push_back(DiscPixmap(k, kSide));
    return out;
}

// Every picture's top-left corner (in scene R its centre, with its angle)
// in every frame, worked out before timing, so that all programs are handed
// the same numbers at no cost.
struct Positions {
    int count = 0;
    int frames = 0;
    std::vector<float> xy; // frame-major: x, y of each picture
    std::vector<float> degrees; // scene R, frame-major: each picture's angle, clockwise
    std::vector<float> scale; // scene R: each picture's scale, the same in x and y
    std::vector<int> kind;

    Positions(Scene scene, int n, int frameCount) : count(n), frames(frameCount) {
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> px(0, kWidth), py(0, kHeight), v(-3.7f, 3.7f);
        std::uniform_int_distribution<int> iv(-3, 3);
        std::uniform_real_distribution<float> turn(0, 360), spin(-6, 6), size(0.5f, 2.0f);
        std::vector<float> x, y, vx, vy, angle, angleSpeed;
        for (int i = 0; i < n; ++i) {
            angle.push_back(turn(random));
            angleSpeed.push_back(spin(random));
            scale.push_back(size(random));
            x.push_back(px(random));
            y.push_back(py(random));
            vx.push_back(scene == Scene::A ? static_cast<float>(iv(random)) : v(random));
            vy.push_back(scene == Scene::A ? static_cast<float>(iv(random)) : v(random));
            kind.push_back(i % kKinds);
        }
        xy.resize(static_cast<std::size_t>(n) * 2 * frames);
        if (scene == Scene::R) degrees.resize(static_cast<std::size_t>(n) * frames);
        for (int f = 0; f < frames; ++f)
            for (int i = 0; i < n; ++i) {
                float* out = &xy[(static_cast<std::size_t>(f) * n + i) * 2];
                if (scene == Scene::A) {
                    // Whole pixels, wrapping inside the window.
                    const int spanX = kWidth - kSide + 1, spanY = kHeight - kSide + 1;
                    const int ix = static_cast<int>(x[i]) + static_cast<int>(vx[i]) * f;
                    const int iy = static_cast<int>(y[i]) + static_cast<int>(vy[i]) * f;
                    out[0] = static_cast<float>(((ix % spanX) + spanX) % spanX);
                    out[1] = static_cast<float>(((iy % spanY) + spanY) % spanY);
                } else if (scene == Scene::R) {
                    // Sub-pixel centres wrapping where the turned picture stays inside.
                    const float spanX = kWidth - 2 * kTurnedReach, spanY = kHeight - 2 * kTurnedReach;
                    out[0] = kTurnedReach + std::fmod(x[i] + vx[i] * f + 10 * kWidth, spanX);
                    out[1] = kTurnedReach + std::fmod(y[i] + vy[i] * f + 10 * kHeight, spanY);
                    degrees[static_cast<std::size_t>(f) * n + i] = std::fmod(angle[i] + angleSpeed[i] * f, 360.0f);
                } else {
                    // Sub-pixel, wrapping 16 px past every edge.
                    out[0] = std::fmod(x[i] + vx[i] * f + 10 * kWidth, static_cast<float>(kWidth + kSide)) - kSide / 2;
                    out[1] =
                        std::fmod(y[i] + vy[i] * f + 10 * kHeight, static_cast<float>(kHeight + kSide)) - kSide / 2;
                }
            }
    }
    const float* Frame(int f) const { return &xy[static_cast<std::size_t>(f % frames) * count * 2]; }
    const float* Degrees(int f) const { return &degrees[static_cast<std::size_t>(f % frames) * count]; }
};

// The 16 pictures side by side in one 128x128 RGBA texture (4 by 4).
std::vector<std::uint8_t> AtlasPixels(const std::vector<TPixmap>& pixmaps) {
    std::vector<std::uint8_t> out(128 * 128 * 4);
    for (int k = 0; k < kKinds; ++k)
        for (int y = 0; y < kSide; ++y)
            std::memcpy(&out[((k / 4 * kSide + y) * 128 + k % 4 * kSide) * 4], pixmaps[k].Pixel(0, y), kSide * 4);
    return out;
}

void NoDepthNoStencil() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// A program under test: makes its context current (Enter), then draws one
// frame of a scene; `cpuOnly` draws it under a 1x1 scissor and waits with
// glFinish instead of presenting.
class Program {
public:
    virtual ~Program() = default;
    virtual std::string Name() const = 0;
    virtual void Enter() = 0;
    // Whether it draws this scene (some bare ways only differ for scene P, whose pictures cross the edges).
    virtual bool Draws(Scene) const { return true; }
    virtual void Frame(Scene scene, const Positions& positions, int f, bool cpuOnly) = 0;
};

// ---------------------------------------------------------------- ours

class Ours : public Program {
public:
    explicit Ours(const std::vector<TPixmap>& pixmaps) {
        backend_ = std::make_shared<SdlBackend>();
        SetBackend(backend_);
        OpenGraphics(kWidth, kHeight, 0, 0);
        window_ = SDL_GL_GetCurrentWindow();
        context_ = SDL_GL_GetCurrentContext();
        for (const TPixmap& p : pixmaps) {
            nearest_.push_back(LoadPicture(p, 0));
            bilinear_.push_back(LoadPicture(p, kPictureFiltered));
            turned_.push_back(LoadPicture(p, kPictureFiltered));
            CentreHandle(*turned_.back());
        }
        SetBlendMode(3);
    }
    std::string Name() const override { return "ours"; }
    void Enter() override { SDL_GL_MakeCurrent(window_, context_); }
    void Frame(Scene scene, const Positions& positions, int f, bool cpuOnly) override {
        DrawFrame(scene, positions, f, cpuOnly, false);
    }
    // Scene R's pictures turned by SetRotation and SetScale before each, in place of their own turns.
    void DrawFrame(Scene scene, const Positions& positions, int f, bool cpuOnly, bool stateCalls) {
        if (cpuOnly) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        const std::vector<TImagePtr>& pictures = scene == Scene::A ? nearest_ : scene == Scene::P ? bilinear_ : turned_;
        const float* xy = positions.Frame(f);
        ClearFrame();
        if (scene == Scene::R && stateCalls) {
            const float* degrees = positions.Degrees(f);
            for (int i = 0; i < positions.count; ++i) {
                SetRotation(degrees[i]);
                SetScale(positions.scale[i], positions.scale[i]);
                DrawPicture(*pictures[static_cast<std::size_t>(positions.kind[i])], xy[2 * i], xy[2 * i + 1], 0);
            }
            SetRotation(0);
            SetScale(1, 1);
        } else if (scene == Scene::R) {
            const float* degrees = positions.Degrees(f);
            for (int i = 0; i < positions.count; ++i) {
                const float scale = positions.scale[i];
                DrawPicture(*pictures[static_cast<std::size_t>(positions.kind[i])], xy[2 * i], xy[2 * i + 1], 0,
                            degrees[i], scale, scale);
            }
        } else {
            for (int i = 0; i < positions.count; ++i)
                DrawPicture(*pictures[static_cast<std::size_t>(positions.kind[i])], xy[2 * i], xy[2 * i + 1], 0);
        }
        if (cpuOnly) {
            backend_->FlushDrawing();
            glFinish();
            glDisable(GL_SCISSOR_TEST);
        } else {
            PresentFrame();
        }
    }

private:
    std::shared_ptr<SdlBackend> backend_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::vector<TImagePtr> nearest_, bilinear_, turned_;
};

// Ours in scene R with the turns set by SetRotation and SetScale, on the same window.
class OursStateCalls : public Program {
public:
    explicit OursStateCalls(Ours& ours) : ours_(ours) {}
    std::string Name() const override { return "ours, SetRotation and SetScale"; }
    void Enter() override { ours_.Enter(); }
    bool Draws(Scene scene) const override { return scene == Scene::R; }
    void Frame(Scene scene, const Positions& positions, int f, bool cpuOnly) override {
        ours_.DrawFrame(scene, positions, f, cpuOnly, true);
    }

private:
    Ours& ours_;
};

// ---------------------------------------------------------------- bare GL

// One window and context shared by the bare ways; each binds what it needs.
class BareWindow {
public:
    explicit BareWindow(const std::vector<TPixmap>& pixmaps) {
        NoDepthNoStencil();
        window = SDL_CreateWindow("bare GL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) {
            std::fprintf(stderr, "bare GL: %s\n", SDL_GetError());
            std::exit(1);
        }
        SDL_GL_SetSwapInterval(0);
        std::printf("OpenGL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glOrtho(0, kWidth, kHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        const std::vector<std::uint8_t> atlas = AtlasPixels(pixmaps);
        for (int filtered = 0; filtered < 2; ++filtered) {
            glGenTextures(1, &textures[filtered]);
            glBindTexture(GL_TEXTURE_2D, textures[filtered]);
            const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
        }
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glColor4ub(255, 255, 255, 255);
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint textures[2] = {};
};

struct Vertex {
    float x, y, u, v;
};

// Scene R's quads: each picture's corners turned and scaled about its centre.
void FillTurnedQuads(const Positions& positions, int f, Vertex* v) {
    const float* xy = positions.Frame(f);
    const float* degrees = positions.Degrees(f);
    constexpr float radiansPerDegree = 3.14159265f / 180.0f;
    for (int i = 0; i < positions.count; ++i, v += 4) {
        const float half = positions.scale[i] * (kSide / 2.0f);
        const float c = std::cos(degrees[i] * radiansPerDegree) * half,
                    s = std::sin(degrees[i] * radiansPerDegree) * half;
        const float cx = xy[2 * i], cy = xy[2 * i + 1];
        const int k = positions.kind[i];
        const float u0 = (k % 4) * 0.25f, v0 = (k / 4) * 0.25f, u1 = u0 + 0.25f, v1 = v0 + 0.25f;
        // A corner (dx, dy) in half sides goes to (dx c - dy s, dx s + dy c): clockwise with y down.
        v[0] = {cx - c + s, cy - s - c, u0, v0};
        v[1] = {cx + c + s, cy + s - c, u1, v0};
        v[2] = {cx + c - s, cy + s + c, u1, v1};
        v[3] = {cx - c - s, cy - s + c, u0, v1};
    }
}

// The quads of one frame: as given, or trimmed to the window with their
// texture coordinates (quads wholly outside dropped). Returns the vertex count.
std::size_t FillQuads(Scene scene, const Positions& positions, int f, bool trim, std::vector<Vertex>& out) {
    out.resize(static_cast<std::size_t>(positions.count) * 4);
    if (scene == Scene::R) {
        FillTurnedQuads(positions, f, out.data());
        return out.size();
    }
    const float* xy = positions.Frame(f);
    Vertex* v = out.data();
    for (int i = 0; i < positions.count; ++i) {
        float x0 = xy[2 * i], y0 = xy[2 * i + 1], x1 = x0 + kSide, y1 = y0 + kSide;
        const int k = positions.kind[i];
        float u0 = (k % 4) * 0.25f, v0 = (k / 4) * 0.25f, u1 = u0 + 0.25f, v1 = v0 + 0.25f;
        if (trim) {
            if (x1 <= 0 || y1 <= 0 || x0 >= kWidth || y0 >= kHeight) continue;
            constexpr float perPixel = 0.25f / kSide;
            if (x0 < 0) u0 -= x0 * perPixel, x0 = 0;
            if (y0 < 0) v0 -= y0 * perPixel, y0 = 0;
            if (x1 > kWidth) u1 -= (x1 - kWidth) * perPixel, x1 = kWidth;
            if (y1 > kHeight) v1 -= (y1 - kHeight) * perPixel, y1 = kHeight;
        }
        v[0] = {x0, y0, u0, v0};
        v[1] = {x1, y0, u1, v0};
        v[2] = {x1, y1, u1, v1};
        v[3] = {x0, y1, u0, v1};
        v += 4;
    }
    return static_cast<std::size_t>(v - out.data());
}

class BareWay : public Program {
public:
    enum class Kind { ClientQuads, VboQuads, VboTriangles };
    BareWay(BareWindow& window, Kind kind, bool trim, bool replace)
        : window_(window), kind_(kind), trim_(trim), replace_(replace) {
        SDL_GL_MakeCurrent(window_.window, window_.context);
        if (kind_ != Kind::ClientQuads) glGenBuffers(1, &vbo_);
        if (kind_ == Kind::VboTriangles) {
            std::vector<GLuint> indices;
            for (GLuint q = 0; q < 50000; ++q)
                for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
            glGenBuffers(1, &indices_);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                         indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
    }
    std::string Name() const override {
        const char* names[] = {"client-array quads", "VBO quads", "VBO triangles"};
        return std::string("bare GL, ") + names[static_cast<int>(kind_)] + (trim_ ? ", trimmed" : "") +
               (replace_ ? ", GL_REPLACE" : "");
    }
    bool Draws(Scene scene) const override { return !trim_ || scene == Scene::P; }
    void Enter() override { SDL_GL_MakeCurrent(window_.window, window_.context); }
    void Frame(Scene scene, const Positions& positions, int f, bool cpuOnly) override {
        if (cpuOnly) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        // The ways share a context: each sets its texture mode.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace_ ? GL_REPLACE : GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, window_.textures[scene == Scene::A ? 0 : 1]);
        const std::size_t count = FillQuads(scene, positions, f, trim_, vertices_);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        if (kind_ == Kind::ClientQuads) {
            glVertexPointer(2, GL_FLOAT, stride, &vertices_[0].x);
            glTexCoordPointer(2, GL_FLOAT, stride, &vertices_[0].u);
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(count));
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, vbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices_.data(),
                         GL_STREAM_DRAW);
            glVertexPointer(2, GL_FLOAT, stride, nullptr);
            glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
            if (kind_ == Kind::VboQuads) {
                glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(count));
            } else {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_INT, nullptr);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            }
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        if (cpuOnly) {
            glFinish();
            glDisable(GL_SCISSOR_TEST);
        } else {
            SDL_GL_SwapWindow(window_.window);
        }
    }

private:
    BareWindow& window_;
    Kind kind_;
    bool trim_;
    bool replace_;
    GLuint vbo_ = 0, indices_ = 0;
    std::vector<Vertex> vertices_;
};

// ---------------------------------------------------------------- SDL_Renderer

class Renderer : public Program {
public:
    explicit Renderer(const std::vector<TPixmap>& pixmaps) {
        NoDepthNoStencil();
        // Asking for a driver turns batching off unless it is asked for too.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        window_ = SDL_CreateWindow("SDL_Renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer_) {
            std::fprintf(stderr, "SDL_Renderer: %s\n", SDL_GetError());
            std::exit(1);
        }
        context_ = SDL_GL_GetCurrentContext(); // the renderer's own, made current as it was made
        const std::vector<std::uint8_t> atlas = AtlasPixels(pixmaps);
        for (int filtered = 0; filtered < 2; ++filtered) {
            textures_[filtered] =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 128, 128);
            SDL_UpdateTexture(textures_[filtered], nullptr, atlas.data(), 128 * 4);
            SDL_SetTextureBlendMode(textures_[filtered], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(textures_[filtered], filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
    }
    std::string Name() const override { return "SDL_Renderer (batched)"; }
    // The renderer makes its context current itself when it is not.
    void Enter() override { SDL_GL_MakeCurrent(window_, context_); }
    void Frame(Scene scene, const Positions& positions, int f, bool cpuOnly) override {
        const SDL_Rect scissor{0, 0, 1, 1};
        SDL_RenderSetClipRect(renderer_, cpuOnly ? &scissor : nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Texture* texture = textures_[scene == Scene::A ? 0 : 1];
        const float* xy = positions.Frame(f);
        for (int i = 0; i < positions.count; ++i) {
            const int k = positions.kind[i];
            const SDL_Rect source{k % 4 * kSide, k / 4 * kSide, kSide, kSide};
            if (scene == Scene::R) {
                // Turned about the target's centre, the picture's centre.
                const float side = kSide * positions.scale[i];
                const SDL_FRect target{xy[2 * i] - side / 2, xy[2 * i + 1] - side / 2, side, side};
                SDL_RenderCopyExF(renderer_, texture, &source, &target, positions.Degrees(f)[i], nullptr,
                                  SDL_FLIP_NONE);
            } else {
                const SDL_FRect target{xy[2 * i], xy[2 * i + 1], kSide, kSide};
                SDL_RenderCopyF(renderer_, texture, &source, &target);
            }
        }
        if (cpuOnly) {
            SDL_RenderFlush(renderer_);
            glFinish();
        } else {
            SDL_RenderPresent(renderer_);
        }
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_Texture* textures_[2] = {};
};

// ---------------------------------------------------------------- timing

int RoundsFor(int n, int passes) { return (n <= 10000 ? 21 : 9) * passes; }

// One turn: the frame drawn once to settle in, then timed.
double FrameMs(Program& program, Scene scene, const Positions& positions, int f, bool cpuOnly) {
    program.Enter();
    program.Frame(scene, positions, f, cpuOnly);
    const auto start = std::chrono::steady_clock::now();
    program.Frame(scene, positions, f, cpuOnly);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Spread {
    double median, low, high; // the median and the quartiles around it
};
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return {values[n / 2], values[n / 4], values[(3 * n) / 4 < n ? (3 * n) / 4 : n - 1]};
}

// One measurement: every scene at a count, whole frames or the CPU alone;
// a round draws one frame of each scene by each program.
struct Measure {
    int count;
    bool cpuOnly;
    std::vector<std::vector<double>> ms[kSceneCount]; // per scene: [program][round]; empty where not drawn
    std::size_t fastestBare[kSceneCount] = {}; // per scene: the bare way with the lowest median
};

} // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string only = argc > 2 && std::string(argv[2]) != "both" ? argv[2] : "";
    const std::string sceneLetters = argc > 3 ? argv[3] : "APR";
    bool drawn[kSceneCount] = {};
    for (int s = 0; s < kSceneCount; ++s) drawn[s] = sceneLetters.find(SceneName(kScenes[s])) != std::string::npos;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    const std::vector<TPixmap> pixmaps = MakePixmaps();
    std::vector<std::unique_ptr<Program>> programs;
    try {
        auto ours = std::make_unique<Ours>(pixmaps);
        auto stateCalls = std::make_unique<OursStateCalls>(*ours);
        programs.push_back(std::move(ours));
        programs.push_back(std::move(stateCalls));
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    BareWindow bare(pixmaps);
    const std::size_t firstBare = programs.size();
    for (const auto kind : {BareWay::Kind::ClientQuads, BareWay::Kind::VboQuads, BareWay::Kind::VboTriangles})
        for (const bool trim : {false, true})
            for (const bool replace : {false, true})
                if (!replace || kind != BareWay::Kind::VboTriangles)
                    programs.push_back(std::make_unique<BareWay>(bare, kind, trim, replace));
    const std::size_t lastBare = programs.size();
    programs.push_back(std::make_unique<Renderer>(pixmaps));

    std::vector<Measure> measures;
    for (const bool cpuOnly : {false, true})
        if (only.empty() || only == (cpuOnly ? "cpu" : "frames"))
            for (const int n : kCounts) measures.push_back({n, cpuOnly, {}, {}});

    const Scene* scenes = kScenes;
    for (Measure& m : measures) {
        const int rounds = RoundsFor(m.count, passes);
        const Positions positions[] = {
            {Scene::A, m.count, rounds}, {Scene::P, m.count, rounds}, {Scene::R, m.count, rounds}};
        for (int s = 0; s < kSceneCount; ++s) {
            m.ms[s].resize(programs.size());
            if (!drawn[s]) continue;
            for (auto& program : programs)
                if (program->Draws(scenes[s]))
                    for (int f = 0; f < 2; ++f) {
                        program->Enter();
                        program->Frame(scenes[s], positions[s], f, m.cpuOnly);
                    }
        }
        for (int round = 0; round < rounds; ++round)
            for (int s = 0; s < kSceneCount; ++s)
                for (std::size_t j = 0; j < programs.size(); ++j) {
                    const std::size_t p = (j + static_cast<std::size_t>(round)) % programs.size();
                    if (drawn[s] && programs[p]->Draws(scenes[s]))
                        m.ms[s][p].push_back(FrameMs(*programs[p], scenes[s], positions[s], round, m.cpuOnly));
                }
        for (int s = 0; s < kSceneCount; ++s) {
            double best = 1e300;
            for (std::size_t p = firstBare; p < lastBare; ++p)
                if (!m.ms[s][p].empty() && SpreadOf(m.ms[s][p]).median < best) {
                    best = SpreadOf(m.ms[s][p]).median;
                    m.fastestBare[s] = p;
                }
        }
        std::fprintf(stderr, "%d pictures%s done\n", m.count, m.cpuOnly ? ", CPU alone" : "");
    }
    SetBackend(nullptr);

    // Per round: a program's frame over the baseline's frame of the same round.
    auto pairedRatios = [](const std::vector<double>& ms, const std::vector<double>& baseline) {
        std::vector<double> r;
        for (std::size_t i = 0; i < ms.size() && i < baseline.size(); ++i) r.push_back(ms[i] / baseline[i]);
        return SpreadOf(r);
    };
    std::printf("programs take turns (each timed frame after one of its own), %d rounds at 10,000 and %d at 50,000; "
                "ratios paired within a round: "
                "median [quartiles]\n",
                RoundsFor(10000, passes), RoundsFor(50000, passes));
    bool sceneA = true, sceneP = true, scenePToA = true, cpu = true, sceneR = true, sceneRCpu = true;
    for (const Measure& m : measures)
        for (int s = 0; s < kSceneCount; ++s) {
            if (!drawn[s]) continue;
            const std::vector<double>& baseline = m.ms[s][m.fastestBare[s]];
            std::printf("\nscene %s, %d pictures%s: median ms a frame; ratio to the fastest bare GL way\n",
                        SceneName(scenes[s]), m.count, m.cpuOnly ? ", CPU alone (1x1 scissor, glFinish)" : "");
            for (std::size_t p = 0; p < programs.size(); ++p) {
                if (m.ms[s][p].empty()) continue;
                const Spread r = pairedRatios(m.ms[s][p], baseline);
                std::printf("  %-38s %8.2f ms   %5.2f [%.2f-%.2f]%s\n", programs[p]->Name().c_str(),
                            SpreadOf(m.ms[s][p]).median, r.median, r.low, r.high,
                            p == m.fastestBare[s] ? "  (baseline)" : "");
            }
            const double ours = pairedRatios(m.ms[s][0], baseline).median;
            if (scenes[s] == Scene::R) {
                bool& goal = m.cpuOnly ? sceneRCpu : sceneR;
                goal = goal && ours <= 1.1;
            } else if (m.cpuOnly) {
                cpu = cpu && ours <= 1.1;
            } else if (scenes[s] == Scene::A) {
                sceneA = sceneA && ours <= 1.05;
            } else {
                sceneP = sceneP && ours <= 1.1;
                if (!drawn[0]) continue;
                const Spread toA = pairedRatios(m.ms[s][0], m.ms[0][m.fastestBare[0]]);
                const Spread bareToA = pairedRatios(baseline, m.ms[0][m.fastestBare[0]]);
                std::printf("  to scene A's fastest bare way: ours %.2f [%.2f-%.2f], the fastest bare way %.2f\n",
                            toA.median, toA.low, toA.high, bareToA.median);
                scenePToA = scenePToA && toA.median <= 1.6;
            }
        }
    // A goal of a scene not drawn is neither met nor missed.
    auto verdict = [](bool met, bool measured) { return !measured ? "not measured" : met ? "met" : "missed"; };
    std::printf("\ngoals (median paired ratios, at 10,000 and 50,000):\n");
    if (only != "cpu") {
        std::printf("  scene A: ours <= 1.05 x the fastest bare GL way: %s\n", verdict(sceneA, drawn[0]));
        std::printf("  scene P: ours <= 1.10 x the fastest bare GL way: %s\n", verdict(sceneP, drawn[1]));
        std::printf("  scene P: ours <= 1.60 x scene A's fastest bare GL way: %s\n",
                    verdict(scenePToA, drawn[0] && drawn[1]));
        std::printf("  scene R: ours <= 1.10 x the fastest bare GL way: %s\n", verdict(sceneR, drawn[2]));
    }
    if (only != "frames") {
        std::printf("  CPU alone, scenes A and P: ours <= 1.10 x the fastest bare GL way: %s\n",
                    verdict(cpu, drawn[0] || drawn[1]));
        std::printf("  CPU alone, scene R: ours <= 1.10 x the fastest bare GL way: %s\n", verdict(sceneRCpu, drawn[2]));
    }
    programs.clear();
    SDL_Quit();
    return 0;
}
