#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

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

// The machine may be shared: each benchmark runs several times and the
// fastest run is the figure (other load only ever adds time).
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

constexpr int kRepetitions = 15;

BENCHMARK(BareCApiCall)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(EngineCall)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);

// Prints the usual table, then the engine's fastest call over the bare one's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                fastest[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto bare = fastest.find("BareCApiCall");
        const auto engine = fastest.find("EngineCall");
        if (bare != fastest.end() && engine != fastest.end() && bare->second > 0.0) {
            std::printf("engine call / bare call (fastest runs): %.2f (goal: at most 1.50)\n",
                        engine->second / bare->second);
        }
    }

private:
    std::map<std::string, double> fastest;
};

}  // namespace

// The repetitions of the two benchmarks run interleaved in a random order, so
// that a change of load on a shared machine falls on both alike; a flag given
// on the command line still wins.
int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
