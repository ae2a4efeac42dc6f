// In the browser: N alpha-blended 32x32 pictures (16 different ones) drawn
// per frame at moving, sub-pixel positions in a 640x512 canvas, from C++ (a
// loop calling DrawPicture) and from Lua (the script's draw(f), called each
// frame with CallFunction, whose loop computes the same positions). Frames
// of the two kinds take turns, and each is timed twice from ClearFrame:
//   - CPU alone: until the draw list is handed to WebGL (flushed);
//   - whole frame: until WebGL has drawn it, which only reading a pixel back
//     waits for (the browser's WebGL finish() is a flush: the drawing itself
//     happens later, in the GPU process).
// Each is presented after, untimed, since presenting waits for the browser's
// next frame. The page's clock moves in steps of 0.1 ms (a page without
// cross-origin isolation), as long as a whole C++ frame of 10,000 pictures
// may take: beside the median of each, the mean of its 100 frames, and
// whether Lua's mean stays within 1.3 times C++'s at 10,000 pictures. The
// goal is judged on whole frames, as the desktop's benchmark judges it.

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/lua_sprites/lua_sprite_scene.h"
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/web/web_backend.h"
#include "script/script_engine.h"

using namespace lawyer2d;
using namespace lawyer2d::lua_sprite_scene;

namespace {

constexpr int kCounts[] = {1000, 10000};
constexpr double kGoal = 1.3;
enum { kWholeFrame, kCpuAlone, kMeasures };
constexpr const char* kMeasureNames[] = {"whole frame", "CPU alone"};

} // namespace

int main() {
    try {
        OpenGraphics(kWidth, kHeight, 0, 0);
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::vector<TImagePtr> pictures;
    for (int k = 0; k < kKinds; ++k) pictures.push_back(LoadPicture(Disc(k)));
    SetBlendMode(3);

    const std::shared_ptr<ScriptEngine> engine = StartScript(pictures);
    if (!engine) return 1;

    std::printf("32x32 alpha-blended pictures, %dx%d canvas; ms per frame (median, mean of 100)\n", kWidth, kHeight);
    std::printf("%-12s %8s %8s %8s %9s %9s %8s\n", "measure", "pictures", "C++", "Lua", "C++ mean", "Lua mean",
                "Lua/C++");
    // [measure]: whether Lua's mean stays within the goal at 10,000.
    bool goalMet[kMeasures] = {true, true};
    for (const int n : kCounts) {
        const Sprites s(n);
        GiveScript(*engine, s);
        const std::function<void(int)> frames[] = {
            [&](int f) {
                for (int i = 0; i < n; ++i)
                    DrawPicture(*pictures[static_cast<std::size_t>(s.kind[i])],
                                static_cast<float>(Wrap(s.x[i] + s.vx[i] * f, 672) - 16),
                                static_cast<float>(Wrap(s.y[i] + s.vy[i] * f, 544) - 16), 0);
            },
            [&](int f) {
                engine->ClearCall();
                engine->AddNumberArg(f);
                if (engine->CallFunction("draw", 0) != 1) std::fprintf(stderr, "%s\n", engine->LastError().c_str());
            },
        };
        const int rounds = 100;
        std::vector<double> ms[kMeasures][2]; // [measure][C++, Lua]
        auto& backend = static_cast<WebBackend&>(CurrentBackend());
        const auto since = [](std::chrono::steady_clock::time_point start) {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        for (int round = -3; round < rounds; ++round) {
            for (int kind = 0; kind < 2; ++kind) {
                const auto start = std::chrono::steady_clock::now();
                ClearFrame();
                frames[kind](round + 3);
                backend.FlushDrawing();
                glFlush();
                const double flushed = since(start);
                unsigned char pixel[4];
                glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
                const double drawn = since(start);
                PresentFrame();
                if (round < 0) continue;
                ms[kCpuAlone][kind].push_back(flushed);
                ms[kWholeFrame][kind].push_back(drawn);
            }
        }
        const auto mean = [](const std::vector<double>& v) {
            return std::accumulate(v.begin(), v.end(), 0.0) / v.size();
        };
        for (const int measure : {kWholeFrame, kCpuAlone}) {
            const auto& [cpp, lua] = ms[measure];
            const double ratio = mean(lua) / mean(cpp);
            if (n >= 10000 && ratio > kGoal) goalMet[measure] = false;
            std::printf("%-12s %8d %8.2f %8.2f %9.3f %9.3f %8.2f\n", kMeasureNames[measure], n, Median(cpp),
                        Median(lua), mean(cpp), mean(lua), ratio);
        }
    }
    std::printf("CPU alone, Lua <= %.1f x C++ at 10,000: %s\n", kGoal, goalMet[kCpuAlone] ? "holds" : "missed");
    // The last line, which the page's driver waits for.
    std::printf("goal Lua <= %.1f x C++ at 10,000, judged on whole frames: %s\n", kGoal,
                goalMet[kWholeFrame] ? "holds" : "missed");
    pictures.clear();
    engine->Shutdown();
    SetBackend(nullptr);
    return 0;
}
