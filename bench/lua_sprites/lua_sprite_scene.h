// The scene both Lua sprite benchmarks draw, on the desktop and in the
// browser: 16 kinds of alpha-blended 32x32 discs at moving, sub-pixel
// positions in a 640x512 window, the same positions from C++ and from the
// script.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/disc_pictures.h"
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/runtime.h"
#include "script/script_engine.h"

namespace lawyer2d::lua_sprite_scene {

constexpr int kWidth = 640;
constexpr int kHeight = 512;
constexpr int kSide = 32;
constexpr int kKinds = 16;

inline TPixmap Disc(int k) { return DiscPixmap(k, kSide); }

// Sprite i in frame f: a start and a velocity, wrapping around the window.
struct Sprites {
    std::vector<double> x, y, vx, vy;
    std::vector<int> kind;
    explicit Sprites(int n) {
        std::mt19937 random(1234);
        std::uniform_real_distribution<double> px(0, kWidth), py(0, kHeight), v(-3.7, 3.7);
        for (int i = 0; i < n; ++i) {
            x.push_back(px(random));
            y.push_back(py(random));
            vx.push_back(v(random));
            vy.push_back(v(random));
            kind.push_back(i % kKinds);
        }
    }
};

// The same arithmetic as the script's: Lua's % on floats is x - floor(x / m) * m.
inline double Wrap(double value, double size) { return value - std::floor(value / size) * size; }

inline const char* const kScript = R"(
local DrawPicture = DrawPicture
function draw(f)
    local x, y, vx, vy, kind, pictures = X, Y, VX, VY, KIND, PICTURES
    for i = 1, N do
        DrawPicture(pictures[kind[i]], (x[i] + vx[i] * f) % 672 - 16, (y[i] + vy[i] * f) % 544 - 16, 0)
    end
end
)";

inline void SetArray(lua_State* lua, const char* name, const std::vector<double>& values) {
    lua_createtable(lua, static_cast<int>(values.size()), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        lua_pushnumber(lua, values[i]);
        lua_rawseti(lua, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_setglobal(lua, name);
}

// An engine with the toolkit that has run the scene's script, its PICTURES
// table holding the pictures (PICTURES[k + 1] is kind k); null, once it has
// said why, when the script fails.
inline std::shared_ptr<ScriptEngine> StartScript(const std::vector<TImagePtr>& pictures) {
    auto engine = ScriptEngine::Create();
    if (!RegisterToolkit(*engine) || engine->LoadScript(kScript) != 1 || engine->Execute() != 1) {
        std::fprintf(stderr, "script: %s\n", engine->LastError().c_str());
        return nullptr;
    }
    lua_State* state = engine->luaState;
    lua_createtable(state, static_cast<int>(pictures.size()), 0);
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        bindings::PushObject(state, pictures[k]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(k + 1));
    }
    lua_setglobal(state, "PICTURES");
    return engine;
}

// Hands the script the sprites and the pictures (PICTURES[k + 1] is kind k).
inline void GiveScript(ScriptEngine& engine, const Sprites& s) {
    lua_State* lua = engine.luaState;
    SetArray(lua, "X", s.x);
    SetArray(lua, "Y", s.y);
    SetArray(lua, "VX", s.vx);
    SetArray(lua, "VY", s.vy);
    std::vector<double> kinds(s.kind.begin(), s.kind.end());
    for (double& k : kinds) k += 1;
    SetArray(lua, "KIND", kinds);
    lua_pushinteger(lua, static_cast<lua_Integer>(s.x.size()));
    lua_setglobal(lua, "N");
}

inline double Median(std::vector<double> ms) {
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

} // namespace lawyer2d::lua_sprite_scene
