#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "script/script_engine.h"

using namespace lawyer2d;

namespace {

const char* const kScript = "function add3(a, b, c) return a + b + c end";

// The same call made twice: through the bare C API and through the engine.
// Each takes the last result and returns the next x (the same x each time,
// so that both make exactly the same calls); false on a failure.
class BareCaller {
public:
    BareCaller() : lua(luaL_newstate()) {
        luaL_openlibs(lua);
        luaL_loadstring(lua, kScript);
        lua_pcall(lua, 0, 0, 0);
    }
    ~BareCaller() { lua_close(lua); }
    BareCaller(const BareCaller&) = delete;
    BareCaller& operator=(const BareCaller&) = delete;

    bool Call(double& x) {
        lua_getglobal(lua, "add3");
        lua_pushnumber(lua, x);
        lua_pushnumber(lua, 2.0);
        lua_pushnumber(lua, 3.5);
        if (lua_pcall(lua, 3, 1, 0) != LUA_OK) {
            error = lua_tostring(lua, -1);
            return false;
        }
        x = lua_tonumber(lua, -1) - 5.5;
        lua_pop(lua, 1);
        return true;
    }

    std::string error;

private:
    lua_State* lua;
};

// The bare call again, the function held through a registry reference
// rather than looked up as a global: the least a call from C can cost.
class RegistryCaller {
public:
    RegistryCaller() : lua(luaL_newstate()) {
        luaL_openlibs(lua);
        luaL_loadstring(lua, kScript);
        lua_pcall(lua, 0, 0, 0);
        lua_getglobal(lua, "add3");
        function = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    ~RegistryCaller() { lua_close(lua); }
    RegistryCaller(const RegistryCaller&) = delete;
    RegistryCaller& operator=(const RegistryCaller&) = delete;

    bool Call(double& x) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, function);
        lua_pushnumber(lua, x);
        lua_pushnumber(lua, 2.0);
        lua_pushnumber(lua, 3.5);
        if (lua_pcall(lua, 3, 1, 0) != LUA_OK) {
            error = lua_tostring(lua, -1);
            return false;
        }
        x = lua_tonumber(lua, -1) - 5.5;
        lua_pop(lua, 1);
        return true;
    }

    std::string error;

private:
    lua_State* lua;
    int function = LUA_NOREF;
};

class EngineCaller {
public:
    EngineCaller() : engine(ScriptEngine::Create()) {
        engine->LoadScript(kScript);
        engine->Execute();
    }

    bool Call(double& x) {
        engine->ClearCall();
        engine->AddNumberArg(x);
        engine->AddNumberArg(2.0);
        engine->AddNumberArg(3.5);
        if (engine->CallFunction("add3", 1) != 1) {
            error = engine->LastError();
            return false;
        }
        x = engine->ResultNumber() - 5.5;
        return true;
    }

    std::string error;

private:
    std::shared_ptr<ScriptEngine> engine;
};

template <typename Caller>
void CallBenchmark(benchmark::State& state) {
    Caller caller;
    double x = 0.0;
    for (auto _ : state) {
        if (!caller.Call(x)) {
            state.SkipWithError(caller.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(x);
    }
}

void BareCApiCall(benchmark::State& state) { CallBenchmark<BareCaller>(state); }

void BareRegistryCall(benchmark::State& state) { CallBenchmark<RegistryCaller>(state); }

void EngineCall(benchmark::State& state) { CallBenchmark<EngineCaller>(state); }

// The seconds `calls` calls take; 0 on a failure.
template <typename Caller>
double BatchSeconds(Caller& caller, int calls) {
    double x = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) {
        if (!caller.Call(x)) {
            return 0.0;
        }
        benchmark::DoNotOptimize(x);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The typical ratios, the figure the goal is judged on: short batches of the
// engine's call and of a bare call alternate, and each figure is the median of
// the pairs' time ratios, so load that comes and goes on a shared machine falls
// on both batches of a pair alike. Which one goes first alternates too.
// Returns 0 on a failure.
template <typename Bare>
double PairedRatio(int pairs, int callsPerBatch) {
    Bare bare;
    EngineCaller engine;
    BatchSeconds(bare, callsPerBatch); // warm both up
    BatchSeconds(engine, callsPerBatch);
    std::vector<double> ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        double bareTime;
        double engineTime;
        if (pair % 2 == 0) {
            bareTime = BatchSeconds(bare, callsPerBatch);
            engineTime = BatchSeconds(engine, callsPerBatch);
        } else {
            engineTime = BatchSeconds(engine, callsPerBatch);
            bareTime = BatchSeconds(bare, callsPerBatch);
        }
        if (bareTime <= 0.0 || engineTime <= 0.0) {
            return 0.0;
        }
        ratios.push_back(engineTime / bareTime);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    return ratios[ratios.size() / 2];
}

// The machine may be shared: each benchmark runs several times and the
// fastest run is the figure (other load only ever adds time).
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

constexpr int kRepetitions = 15;
constexpr int kPairs = 301;
constexpr int kCallsPerBatch = 20000;

BENCHMARK(BareCApiCall)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BareRegistryCall)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(EngineCall)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);

// Prints the usual table, then the engine's fastest call over the bare ones'.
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
        const auto registry = fastest.find("BareRegistryCall");
        const auto engine = fastest.find("EngineCall");
        if (bare != fastest.end() && registry != fastest.end() && engine != fastest.end() && bare->second > 0.0 &&
            registry->second > 0.0) {
            std::printf("fastest runs: engine call / bare call %.2f, / bare call through a registry reference %.2f\n",
                        engine->second / bare->second, engine->second / registry->second);
        }
    }

private:
    std::map<std::string, double> fastest;
};

} // namespace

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
    const double paired = PairedRatio<BareCaller>(kPairs, kCallsPerBatch);
    const double pairedRegistry = PairedRatio<RegistryCaller>(kPairs, kCallsPerBatch);
    if (paired <= 0.0 || pairedRegistry <= 0.0) {
        std::fprintf(stderr, "the paired batches failed\n");
        return 1;
    }
    std::printf("typical (median of %d paired batches of %d calls, interleaved): engine call / bare call %.2f "
                "(goal: at most 1.50: %s); / bare call through a registry reference %.2f\n",
                kPairs, kCallsPerBatch, paired, paired <= 1.5 ? "met" : "missed", pairedRegistry);
    return 0;
}
