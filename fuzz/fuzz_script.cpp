// The script engine fed any text as a script. The engine is built here
// without the io and os libraries (SCRIPT_WITHOUT_SYSTEM_LIBRARIES), and the
// base library's file readers are taken away, so that a fuzzed script cannot
// touch the machine. A count hook and a capped allocator bound the time and
// memory one input may take: such a script fails with Lua's error instead.
//
// The script may call two host functions: `echo` hands its arguments back
// through ArgText/ArgNumber/ArgInt and the Push functions, `raise` throws the
// toolkit's RuntimeError, which must stay inside the engine as a Lua error.
//
// It also has the whole toolkit through the bindings, on the recording
// backend, with a pile of pictures (`pile`: Run000 to Run002 and Still) and a
// TPixmap (`pixels`) ready. Functions that take a file name take plain names
// only, in a folder of the run's own, so that nothing outside it is read or
// written.
//
// The count hook sees VM instructions only, and a few of them can start long
// library calls (gsub over a long string in a loop), so it also watches the
// clock. A single pattern match that backtracks without end is not bounded:
// libFuzzer's -timeout reports it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "platform/recording/recording_backend.h"
#include "script/script_engine.h"

using namespace lawyer2d;

namespace {

constexpr int kHookEvery = 100; // VM instructions between hook calls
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

// Path arguments: plain names in the run's folder only.
const char* const kSandbox = R"(
local function plain(f, at)
    return function(...)
        local path = select(at, ...)
        if type(path) == "string" and (path:find("[/\\]") or path == "..") then
            error("the fuzz target takes plain file names only")
        end
        return f(...)
    end
end
for _, name in ipairs({"LoadPicture", "LoadPixels", "LoadFont", "LoadFolder", "LoadFolderResized", "ListFolder"}) do
    _G[name] = plain(_G[name], 1)
end
GraphicPile.AddFromFile = plain(GraphicPile.AddFromFile, 3)
GraphicPile.AddResized = plain(GraphicPile.AddResized, 3)
Color.Load, DrawStyle.Load = plain(Color.Load, 1), plain(DrawStyle.Load, 1)
Color.Save, DrawStyle.Save = plain(Color.Save, 2), plain(DrawStyle.Save, 2)
)";

std::shared_ptr<RecordingBackend> backend;
const char* sandbox = nullptr; // the folder each input runs in

// Each input runs in the sandbox folder; libFuzzer's own relative paths
// (corpus, artifacts) are used between inputs, from where it started.
class InSandbox {
public:
    InSandbox() : home_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) { Check(home_ >= 0 && chdir(sandbox) == 0); }
    ~InSandbox() {
        Check(fchdir(home_) == 0);
        close(home_);
    }
    InSandbox(const InSandbox&) = delete;
    InSandbox& operator=(const InSandbox&) = delete;

private:
    int home_;
};

TPixmap Solid(int width, int height) {
    TPixmap pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.assign(static_cast<std::size_t>(width) * height * 4, 200);
    return pixels;
}

// The toolkit in the fresh state, the sandbox over it, and the objects ready.
void PrepareToolkit(lua_State* state) {
    Check(RegisterToolkit(*engine));
    Check(engine->LoadScript(kSandbox) == 1 && engine->Execute() == 1);
    auto pile = GraphicPile::Create();
    for (const char* name : {"Run000", "Run001", "Run002", "Still"}) {
        pile->names.push_back(name);
        pile->pictures.push_back(LoadPicture(Solid(4, 6)));
        ++pile->count;
    }
    bindings::PushObject(state, pile);
    lua_setglobal(state, "pile");
    bindings::PushObject(state, std::make_shared<TPixmap>(Solid(3, 2)));
    lua_setglobal(state, "pixels");
}

void Prepare() {
    engine->Start();
    Check(engine->started == 1);
    lua_State* state = engine->luaState;
    for (const char* name : {"dofile", "loadfile"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    Check(lua_gettop(state) == 0);
    engine->RegisterFunction(Echo, "echo");
    engine->RegisterFunction(Raise, "raise");
    backend->ClearCalls();
    PrepareToolkit(state);
    Check(lua_gettop(state) == 0);
    // The budgets count the input's own work only.
    allocator.inner = lua_getallocf(state, &allocator.innerData);
    allocator.used = 0;
    lua_setallocf(state, CappedAlloc, &allocator);
    FreshBudget();
}

// Runs one engine operation; nothing may leave the engine.
template <typename Operation>
void Guarded(Operation operation) {
    operation();
    Check(lua_gettop(engine->luaState) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine = new ScriptEngine(); // lives for the whole run
    backend = std::make_shared<RecordingBackend>();
    SetBackend(backend);
    static char folder[] = "/tmp/fuzz-script-XXXXXX";
    Check(mkdtemp(folder) != nullptr);
    sandbox = folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const InSandbox inside;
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
