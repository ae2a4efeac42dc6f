#include <benchmark/benchmark.h>

#include "script/script_engine.h"

namespace {

const char* const kScript = "function add3(a, b, c) return a + b + c end";

void BareCApiCall(benchmark::State& state) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    luaL_loadstring(lua, kScript);
    lua_pcall(lua, 0, 0, 0);
    double x = 0.0;
    for (auto _ : state) {
        lua_getglobal(lua, "add3");
        lua_pushnumber(lua, x);
        lua_pushnumber(lua, 2.0);
        lua_pushnumber(lua, 3.5);
        if (lua_pcall(lua, 3, 1, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(lua, -1));
            break;
        }
        x = lua_tonumber(lua, -1) - 5.5;
        lua_pop(lua, 1);
        benchmark::DoNotOptimize(x);
    }
    lua_close(lua);
}
BENCHMARK(BareCApiCall);

void EngineCall(benchmark::State& state) {
    auto engine = ScriptEngine::Create();
    engine->LoadScript(kScript);
    engine->Execute();
    double x = 0.0;
    for (auto _ : state) {
        engine->ClearCall();
        engine->AddNumberArg(x);
        engine->AddNumberArg(2.0);
        engine->AddNumberArg(3.5);
        if (engine->CallFunction("add3", 1) != 1) {
            state.SkipWithError(engine->LastError().c_str());
            break;
        }
        x = engine->ResultNumber() - 5.5;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(EngineCall);

}  // namespace

BENCHMARK_MAIN();
