// N alpha-blended 32x32 pictures (16 different ones) drawn per frame at
// moving, sub-pixel positions in a 640x512 window, unpaced, three ways:
//   C++:        a loop calling DrawPicture, positions computed in C++;
//   Lua:        the script's draw(f), called each frame with CallFunction, whose
//               loop computes the same positions and calls DrawPicture;
//   Lua, step:  the same, with the call made inside one of the engine's
//               protected steps instead of straight from the host (a text
//               argument sends it there).
// Frames of the three kinds take turns, so that the machine's load falls on
// all alike; the median milliseconds per frame (clear, draw, present) of each.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/lua_sprites/lua_sprite_scene.h"
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "script/script_engine.h"

using namespace lawyer2d;
using namespace lawyer2d::lua_sprite_scene;

namespace {

constexpr int kCounts[] = {1000, 10000, 50000};
constexpr double kGoal = 1.3;

} // namespace

int main() {
    try {
        SetBackend(std::make_shared<SdlBackend>());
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

    std::printf("32x32 alpha-blended pictures, %dx%d window, unpaced; median ms per frame\n", kWidth, kHeight);
    std::printf("%8s %10s %10s %12s %10s %14s\n", "pictures", "C++", "Lua", "Lua, step", "Lua/C++", "step/Lua");
    bool goalMet = true;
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
            [&](int f) {
                engine->ClearCall();
                engine->AddNumberArg(f);
                engine->AddTextArg("step");
                if (engine->CallFunction("draw", 0) != 1) std::fprintf(stderr, "%s\n", engine->LastError().c_str());
            },
        };
        const int rounds = n <= 10000 ? 40 : 16;
        std::vector<double> ms[3];
        for (int round = -3; round < rounds; ++round) {
            for (int kind = 0; kind < 3; ++kind) {
                const auto start = std::chrono::steady_clock::now();
                ClearFrame();
                frames[kind](round + 3);
                PresentFrame();
                const double took =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                if (round >= 0) ms[kind].push_back(took);
            }
        }
        const double cpp = Median(ms[0]), lua = Median(ms[1]), step = Median(ms[2]);
        const double ratio = lua / cpp;
        if (n >= 10000 && ratio > kGoal) goalMet = false;
        std::printf("%8d %10.2f %10.2f %12.2f %10.2f %14.3f\n", n, cpp, lua, step, ratio, step / lua);
    }
    std::printf("goal Lua <= %.1f x C++ at 10,000 and 50,000: %s\n", kGoal, goalMet ? "holds" : "missed");
    pictures.clear();
    engine->Shutdown();
    SetBackend(nullptr);
    return 0;
}
