// 1,000 strings of 20 characters drawn per frame in the default font at 16
// pixels, alpha-blended, at positions that move every frame, in a 640x512
// window, unpaced. Prints the median milliseconds per frame (clear, draw,
// present) for
//   text:        DrawText of each string (UTF-8, glyph look-up, kerning, quads);
//   glyphs:      the same 20,000 glyph pictures laid out beforehand, one
//                DrawPicture each: the text's quads without its layout;
//   pre-rendered: 1,000 pictures, each a whole string rendered beforehand into
//                one picture (fewer, larger quads: the same ink);
//   bare GL:     the 20,000 glyph quads as one client-side vertex array
//                (positions and texture coordinates, the colour as GL state)
//                in one glDrawArrays(GL_QUADS) from the same atlas page: the
//                fastest honest way to put those pixels on the screen.
// and the layout alone (TextWidth of every string) in milliseconds a frame.

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/atlas/atlas_textures.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "platform/text/text_layout.h"

using namespace lawyer2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 512;
constexpr int kStrings = 1000;
constexpr int kPasses = 9;
constexpr int kFramesPerPass = 7;
constexpr int kPixelSize = 16;

// 1,000 different strings of 20 characters, as a game's labels and scores.
std::vector<std::string> MakeStrings() {
    const char* words[] = {"Score", "Lives", "Level", "Coins", "Time", "Power", "Wave", "AVATAR"};
    std::vector<std::string> out;
    for (int i = 0; i < kStrings; ++i) {
        std::string s = std::string(words[i % 8]) + ": " + std::to_string(1000003 * (i + 1) % 99999991);
        while (s.size() < 20) s += s.size() % 3 ? 'a' + static_cast<char>(i % 26) : ' ';
        s.resize(20);
        out.push_back(s);
    }
    return out;
}

// String i's baseline in frame f: spread over the window, drifting, whole
// pixels, every string wholly inside the window (quads that cross its edge
// cost more on llvmpipe whoever draws them).
float X(int i, int f) { return static_cast<float>((i * 37 + f * 3) % (kWidth - 200)); }
float Y(int i, int f) { return static_cast<float>(16 + (i * 53 + f * 2) % (kHeight - 24)); }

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

// One glyph of a string laid out from the origin: its picture and where its top-left lands.
struct Placed {
    const TImage* picture;
    int dx, dy;
};

using Frame = std::function<void(int)>;

// The ways, in the order they are timed and printed.
enum Way { kText, kGlyphs, kPrerendered, kBare, kLayout, kWays };
const char* const kWayNames[kWays] = {"text (DrawText)", "the same glyphs as pictures (DrawPicture)",
                                      "1,000 pre-rendered string pictures", "bare GL, the glyph quads in one draw",
                                      "layout alone (TextWidth of each string)"};

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Per way, its median ms a frame over every pass, and the median over the
// passes of text's time divided by bare GL's in the same pass.
struct Figures {
    double ms[kWays] = {};
    double textToBare = 0, textToGlyphs = 0;
};

Figures Run(const std::vector<std::string>& strings) {
    auto backend = std::make_shared<SdlBackend>();
    SetBackend(backend);
    OpenGraphics(kWidth, kHeight, 0, 0);
    SetBlendMode(3);
    const TFontPtr font = LoadFont("", kPixelSize);
    if (!font) {
        std::fprintf(stderr, "%s\n", LastLoadFailure().c_str());
        std::exit(1);
    }

    const Frame text = [&](int f) {
        ClearFrame();
        for (int i = 0; i < kStrings; ++i) DrawText(*font, strings[i], X(i, f), Y(i, f));
        PresentFrame();
    };
    // A first text frame makes the glyph pictures that the other ways draw.
    text(0);

    const Frame layout = [&](int) {
        float sum = 0;
        for (const std::string& s : strings) sum += TextWidth(*font, s);
        if (sum < 0) std::puts("");
    };

    // Every glyph of every string with its offset from the string's origin.
    std::vector<std::vector<Placed>> laidOut;
    for (const std::string& s : strings) {
        std::vector<Placed> glyphs;
        LayOutText(
            *font, s,
            [&](TFont::Glyph& g, int penX, int penY) {
                if (g.picture && g.picture->texture) glyphs.push_back({g.picture.get(), penX + g.left, penY - g.top});
            },
            [](int) {});
        laidOut.push_back(std::move(glyphs));
    }
    const Frame glyphs = [&](int f) {
        ClearFrame();
        for (int i = 0; i < kStrings; ++i) {
            const float x = X(i, f), y = Y(i, f);
            for (const Placed& p : laidOut[i]) DrawPicture(*p.picture, x + p.dx, y + p.dy, 0);
        }
        PresentFrame();
    };

    // Each string rendered once into a picture of its own: its ink box from
    // the coverage of its glyphs.
    std::vector<TImagePtr> prerendered;
    std::vector<std::pair<int, int>> prerenderedOrigin;
    for (int i = 0; i < kStrings; ++i) {
        const int w = static_cast<int>(TextWidth(*font, strings[i])) + 4, top = font->Ascent(),
                  h = font->Ascent() + font->Descent();
        TPixmap pixels;
        pixels.width = w;
        pixels.height = h;
        pixels.hasAlpha = true;
        pixels.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        LayOutText(
            *font, strings[i],
            [&](TFont::Glyph& g, int penX, int) {
                const TPixmap ink = font->Rasterise(g);
                for (int y = 0; y < ink.height; ++y)
                    for (int x = 0; x < ink.width; ++x) {
                        const int px = 2 + penX + g.left + x, py = top - g.top + y;
                        if (px < 0 || py < 0 || px >= w || py >= h) continue;
                        std::uint8_t* d = pixels.Pixel(px, py);
                        d[0] = d[1] = d[2] = 255;
                        d[3] = std::max(d[3], ink.Pixel(x, y)[3]);
                    }
            },
            [](int) {});
        prerendered.push_back(LoadPicture(pixels, kPictureFiltered));
        prerenderedOrigin.emplace_back(-2, -top);
    }
    const Frame pre = [&](int f) {
        ClearFrame();
        for (int i = 0; i < kStrings; ++i)
            DrawPicture(*prerendered[i], X(i, f) + static_cast<float>(prerenderedOrigin[i].first),
                        Y(i, f) + static_cast<float>(prerenderedOrigin[i].second), 0);
        PresentFrame();
    };

    // Bare OpenGL: the glyph quads in one array, drawn from their page in one call.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    struct Vertex {
        float x, y, u, v;
    };
    std::vector<Vertex> vertices;
    const AtlasTexture* page = nullptr;
    for (const auto& line : laidOut)
        for (const Placed& p : line) page = static_cast<const AtlasTexture*>(p.picture->texture.get());
    // It leaves the colour array off and the GL colour white, as the
    // backend's batch has them for white text.
    const Frame bare = [&](int f) {
        glClear(GL_COLOR_BUFFER_BIT);
        vertices.clear();
        for (int i = 0; i < kStrings; ++i) {
            const float x = X(i, f), y = Y(i, f);
            for (const Placed& p : laidOut[i]) {
                const TImage& g = *p.picture;
                const float x0 = x + p.dx, y0 = y + p.dy, x1 = x0 + g.width, y1 = y0 + g.height;
                vertices.push_back({x0, y0, g.u0, g.v0});
                vertices.push_back({x1, y0, g.u1, g.v0});
                vertices.push_back({x1, y1, g.u1, g.v1});
                vertices.push_back({x0, y1, g.u0, g.v1});
            }
        }
        glBindTexture(GL_TEXTURE_2D, page->id);
        // One colour for all: GL state, no colour array.
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4ub(255, 255, 255, 255);
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
        SDL_GL_SwapWindow(window);
    };

    // Interleaved passes, so that a machine busy with other work favours none of the ways.
    const Frame* frames[kWays] = {&text, &glyphs, &pre, &bare, &layout};
    std::vector<double> ms[kWays], textToBare, textToGlyphs;
    for (int pass = 0; pass < kPasses; ++pass) {
        double passMs[kWays];
        for (int way = 0; way < kWays; ++way) {
            passMs[way] = MedianMs(kFramesPerPass, *frames[way]);
            ms[way].push_back(passMs[way]);
        }
        textToBare.push_back(passMs[kText] / passMs[kBare]);
        textToGlyphs.push_back(passMs[kText] / passMs[kGlyphs]);
    }
    Figures result;
    for (int way = 0; way < kWays; ++way) result.ms[way] = Median(ms[way]);
    result.textToBare = Median(textToBare);
    result.textToGlyphs = Median(textToGlyphs);

    prerendered.clear();
    SetBackend(nullptr);
    return result;
}

} // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    const std::vector<std::string> strings = MakeStrings();
    Figures figures;
    try {
        figures = Run(strings);
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    SDL_Quit();

    std::printf("%d strings of 20 characters, DejaVu Sans %d px, alpha-blended, %dx%d window, unpaced\n", kStrings,
                kPixelSize, kWidth, kHeight);
    std::printf("median ms per frame over %d interleaved passes:\n", kPasses);
    for (int way = 0; way < kWays; ++way) std::printf("  %-42s %8.2f\n", kWayNames[way], figures.ms[way]);
    std::printf("text / bare GL %.2f, text / glyph pictures %.2f (medians of the ratios within each pass)\n",
                figures.textToBare, figures.textToGlyphs);
    std::printf("goal text <= 1.3 x bare GL: %s\n", figures.textToBare <= 1.3 ? "met" : "missed");
    return 0;
}
