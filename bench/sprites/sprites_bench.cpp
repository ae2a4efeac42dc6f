// N alpha-blended 32x32 pictures (16 different ones, sharing one texture)
// drawn per frame at moving, sub-pixel positions in a 640x512 window, unpaced.
// Prints the median milliseconds per frame (clear, draw, present) for
//   ours:         the toolkit's runtime (LoadPicture, DrawPicture) on SdlBackend;
//   baseline:     bare OpenGL, all N quads as one client-side vertex array
//                 (position, texture coordinate, colour) in one glDrawArrays(GL_QUADS);
//   SDL_Renderer: SDL2's opengl renderer with batching, one SDL_RenderCopyF a picture.
// Each runs in a window of its own with no depth or stencil buffer.

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/backend.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"

using namespace lawyer2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 512;
constexpr int kSide = 32;
constexpr int kKinds = 16;
constexpr int kCounts[] = {1000, 10000, 50000};

// Soft-edged discs of 16 colours.
std::vector<TPixmap> MakePixmaps() {
    std::vector<TPixmap> out;
    for (int k = 0; k < kKinds; ++k) {
        TPixmap p;
        p.width = p.height = kSide;
        p.hasAlpha = true;
        p.rgba.resize(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double d = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0) / (kSide / 2.0);
                std::uint8_t* px = p.Pixel(x, y);
                px[0] = static_cast<std::uint8_t>(64 + 12 * k);
                px[1] = static_cast<std::uint8_t>(255 - 12 * k);
                px[2] = static_cast<std::uint8_t>((k * 97) % 256);
                px[3] = static_cast<std::uint8_t>(std::clamp((1.0 - d) * 1.5, 0.0, 1.0) * 255.0);
            }
        out.push_back(std::move(p));
    }
    return out;
}

// Sprite i's position in frame f: a start and a velocity, wrapping around the window.
struct Sprites {
    std::vector<float> x, y, vx, vy;
    std::vector<int> kind;
    explicit Sprites(int n) {
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> px(0, kWidth), py(0, kHeight), v(-3.7f, 3.7f);
        for (int i = 0; i < n; ++i) {
            x.push_back(px(random));
            y.push_back(py(random));
            vx.push_back(v(random));
            vy.push_back(v(random));
            kind.push_back(i % kKinds);
        }
    }
    float X(int i, int f) const { return std::fmod(x[i] + vx[i] * f + 10 * kWidth, static_cast<float>(kWidth + kSide)) - kSide / 2; }
    float Y(int i, int f) const { return std::fmod(y[i] + vy[i] * f + 10 * kHeight, static_cast<float>(kHeight + kSide)) - kSide / 2; }
};

int FramesFor(int n) { return n <= 10000 ? 25 : 12; }

// Median ms a frame of `frame(f)`, after a few unmeasured frames.
double MedianMs(int frames, const std::function<void(int)>& frame) {
    for (int f = 0; f < 3; ++f) frame(f);
    std::vector<double> ms;
    for (int f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        frame(f + 3);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

// The 16 pictures side by side in one 128x128 RGBA texture (4 by 4).
std::vector<std::uint8_t> AtlasPixels(const std::vector<TPixmap>& pixmaps) {
    std::vector<std::uint8_t> out(128 * 128 * 4);
    for (int k = 0; k < kKinds; ++k)
        for (int y = 0; y < kSide; ++y)
            std::memcpy(&out[((k / 4 * kSide + y) * 128 + k % 4 * kSide) * 4], pixmaps[k].Pixel(0, y), kSide * 4);
    return out;
}

std::vector<double> RunOurs(const std::vector<TPixmap>& pixmaps) {
    std::vector<double> result;
    auto backend = std::make_shared<SdlBackend>();
    SetBackend(backend);
    OpenGraphics(kWidth, kHeight, 0, 0);
    std::vector<TImagePtr> pictures;
    for (const TPixmap& p : pixmaps) pictures.push_back(LoadPicture(p));
    SetBlendMode(3);
    for (int n : kCounts) {
        const Sprites s(n);
        result.push_back(MedianMs(FramesFor(n), [&](int f) {
            ClearFrame();
            for (int i = 0; i < n; ++i) DrawPicture(*pictures[s.kind[i]], s.X(i, f), s.Y(i, f), 0);
            PresentFrame();
        }));
    }
    pictures.clear();
    SetBackend(nullptr);
    return result;
}

void NoDepthNoStencil() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::vector<double> RunBaseline(const std::vector<TPixmap>& pixmaps) {
    std::vector<double> result;
    NoDepthNoStencil();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
        return {0, 0, 0};
    }
    SDL_GL_SetSwapInterval(0);
    static bool named = false;
    if (!named) std::printf("OpenGL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    named = true;
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const std::vector<std::uint8_t> atlas = AtlasPixels(pixmaps);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    struct Vertex {
        float x, y, u, v;
        std::uint32_t rgba;
    };
    for (int n : kCounts) {
        const Sprites s(n);
        std::vector<Vertex> vertices(static_cast<std::size_t>(n) * 4);
        result.push_back(MedianMs(FramesFor(n), [&](int f) {
            glClear(GL_COLOR_BUFFER_BIT);
            Vertex* v = vertices.data();
            for (int i = 0; i < n; ++i, v += 4) {
                const float x0 = s.X(i, f), y0 = s.Y(i, f), x1 = x0 + kSide, y1 = y0 + kSide;
                const int k = s.kind[i];
                const float u0 = (k % 4) * 0.25f, v0 = (k / 4) * 0.25f, u1 = u0 + 0.25f, v1 = v0 + 0.25f;
                v[0] = {x0, y0, u0, v0, 0xffffffffu};
                v[1] = {x1, y0, u1, v0, 0xffffffffu};
                v[2] = {x1, y1, u1, v1, 0xffffffffu};
                v[3] = {x0, y1, u0, v1, 0xffffffffu};
            }
            glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
            glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices[0].rgba);
            glDrawArrays(GL_QUADS, 0, n * 4);
            SDL_GL_SwapWindow(window);
        }));
    }
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return result;
}

std::vector<double> RunRenderer(const std::vector<TPixmap>& pixmaps) {
    std::vector<double> result;
    NoDepthNoStencil();
    // Asking for a driver turns batching off unless it is asked for too.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("SDL_Renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "SDL_Renderer: %s\n", SDL_GetError());
        return {0, 0, 0};
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 128, 128);
    const std::vector<std::uint8_t> atlas = AtlasPixels(pixmaps);
    SDL_UpdateTexture(texture, nullptr, atlas.data(), 128 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    for (int n : kCounts) {
        const Sprites s(n);
        result.push_back(MedianMs(FramesFor(n), [&](int f) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (int i = 0; i < n; ++i) {
                const int k = s.kind[i];
                const SDL_Rect source{k % 4 * kSide, k / 4 * kSide, kSide, kSide};
                const SDL_FRect target{s.X(i, f), s.Y(i, f), kSide, kSide};
                SDL_RenderCopyF(renderer, texture, &source, &target);
            }
            SDL_RenderPresent(renderer);
        }));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return result;
}

} // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    const std::vector<TPixmap> pixmaps = MakePixmaps();
    // Two rounds, each way in turn, keeping each one's better median: a
    // machine busy with other work then favours none of them.
    std::vector<double> ours(std::size(kCounts), 1e9), baseline = ours, sdlRenderer = ours;
    auto keepBest = [](std::vector<double>& best, const std::vector<double>& round) {
        for (std::size_t i = 0; i < best.size(); ++i) best[i] = std::min(best[i], round[i]);
    };
    for (int round = 0; round < 2; ++round) {
        try {
            keepBest(ours, RunOurs(pixmaps));
        } catch (const RuntimeError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        keepBest(baseline, RunBaseline(pixmaps));
        keepBest(sdlRenderer, RunRenderer(pixmaps));
    }
    SDL_Quit();

    std::printf("32x32 alpha-blended pictures, %dx%d window, unpaced; median ms per frame\n", kWidth, kHeight);
    std::printf("%8s %10s %10s %14s %12s %16s\n", "pictures", "ours", "baseline", "SDL_Renderer", "ours/base",
                "renderer/base");
    bool goalMet = true;
    for (std::size_t i = 0; i < std::size(kCounts); ++i) {
        const double ratio = ours[i] / baseline[i];
        std::printf("%8d %10.2f %10.2f %14.2f %12.2f %16.2f\n", kCounts[i], ours[i], baseline[i], sdlRenderer[i], ratio,
                    sdlRenderer[i] / baseline[i]);
        if (kCounts[i] >= 10000 && !(ratio <= 1.25)) goalMet = false;
    }
    std::printf("goal ours <= 1.25 x baseline at 10,000 and 50,000: %s\n", goalMet ? "met" : "missed");
    return 0;
}
