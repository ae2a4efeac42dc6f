// The script engine fed any text as a script. The engine is built here
// without the io and os libraries (SCRIPT_WITHOUT_SYSTEM_LIBRARIES), and the
// base library's file readers are taken away, so that a fuzzed script cannot
// touch the machine. A count hook and a capped allocator bound the time and
// memory one input may take: such a script fails with Lua's error instead.
//
// The script may call two host functions: `echo` hands its arguments back
// through ArgText/ArgNumber/ArgInt and the Push functions, `raise` throws the
// toolkit's RuntimeError, which must come out of the engine with its message.
//
// The count hook sees VM instructions only, and a few of them can start long
// library calls (gsub over a long string in a loop), so it also watches the
// clock. A single pattern match that backtracks without end is not bounded:
// libFuzzer's -timeout reports it.

#include <cstddef>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/runtime_error.h"
#include "script/script_engine.h"

using namespace lawyer2d;

namespace {

constexpr int kHookEvery = 100;          // VM instructions between hook calls
constexpr int kInstructionBudget = 1000; // hook calls, so 100,000 instructions
constexpr auto kTimeBudget = std::chrono::milliseconds(10);
constexpr std::size_t kMemoryBudget = 4u << 20;
constexpr const char* kRaised = "raised by the host";

void Check(bool holds) {
    if (!holds) std::abort();
}

ScriptEngine* engine = nullptr;
int hookCalls = 0;
std::chrono::steady_clock::time_point deadline;

// Once the budget (instructions or time) is spent, every instruction raises,
// so that a script catching the error with pcall soon fails outside it.
void CountHook(lua_State* state, lua_Debug*) {
    if (++hookCalls < kInstructionBudget && std::chrono::steady_clock::now() < deadline) return;
    lua_sethook(state, CountHook, LUA_MASKCOUNT, 1);
    luaL_error(state, "instruction budget spent");
}

struct Allocator {
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    std::size_t used = 0; // counts only blocks made after the cap was installed
};
Allocator allocator;

void* CappedAlloc(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* cap = static_cast<Allocator*>(data);
    const std::size_t old = block ? oldSize : 0; // without a block, oldSize is a type tag
    if (newSize > old && newSize - old > kMemoryBudget - (cap->used < kMemoryBudget ? cap->used : kMemoryBudget))
        return nullptr; // Lua turns this into its memory error
    void* result = cap->inner(cap->innerData, block, oldSize, newSize);
    if (result || newSize == 0) cap->used = cap->used + newSize >= old ? cap->used + newSize - old : 0;
    return result;
}

void FreshBudget() {
    hookCalls = 0;
    deadline = std::chrono::steady_clock::now() + kTimeBudget;
    lua_sethook(engine->luaState, CountHook, LUA_MASKCOUNT, kHookEvery);
}

int Echo(lua_State* state) {
    const int count = lua_gettop(state) < 4 ? lua_gettop(state) : 4;
    for (int i = 1; i <= count; ++i) {
        switch (i % 3) {
        case 1: engine->PushText(state, engine->ArgText(state, i)); break;
        case 2: engine->PushNumber(state, engine->ArgNumber(state, i)); break;
        default: engine->PushBool(state, engine->ArgInt(state, i)); break;
        }
    }
    return count;
}

int Raise(lua_State*) { throw RuntimeError(kRaised); }

void Prepare() {
    engine->Start();
    Check(engine->started == 1);
    lua_State* state = engine->luaState;
    allocator.inner = lua_getallocf(state, &allocator.innerData);
    allocator.used = 0;
    lua_setallocf(state, CappedAlloc, &allocator);
    FreshBudget();
    for (const char* name : {"dofile", "loadfile"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    Check(lua_gettop(state) == 0);
    engine->RegisterFunction(Echo, "echo");
    engine->RegisterFunction(Raise, "raise");
}

// Runs one engine operation; a RuntimeError may only be the host's own.
template <typename Operation>
void Guarded(Operation operation) {
    try {
        operation();
    } catch (const RuntimeError& error) {
        Check(std::string(error.what()) == kRaised);
    }
    Check(lua_gettop(engine->luaState) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine = new ScriptEngine(); // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Prepare();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Guarded([&] {
        if (engine->LoadScript(text) == 1) {
            engine->Execute();
        } else {
            Check(!engine->lastError.empty());
        }
    });
    // Whatever the script left as a global `f`, call it with one of each kind.
    FreshBudget();
    Guarded([&] {
        engine->ClearCall();
        engine->AddNumberArg(2.5);
        engine->AddTextArg("text");
        engine->AddBoolArg(1);
        engine->CallFunction("f", LUA_MULTRET);
    });
    // And with numbers and booleans only, which takes the usual call's
    // path, outside any protected step of the engine's own.
    FreshBudget();
    Guarded([&] {
        engine->ClearCall();
        engine->AddNumberArg(-0.0);
        engine->AddBoolArg(0);
        engine->CallFunction("f", 1);
    });
    return 0;
}
