// The engine's life (start, shutdown), registering functions, loading and
// running script text, and its error fields. Calls into the script are in
// function_calls.cpp, files in run_file.cpp, conversions in
// value_conversions.cpp, the protected-call machinery in protected_calls.cpp.
#include "script/script_engine.h"

#include <exception>

#include "script/engine_messages.h"
#include "script/global_names.h"
#include "script/protected_calls.h"
#include "script/standard_libraries.h"
#include "script/state_closing.h"
#include "script/value_conversions.h"

namespace lawyer2d {

using script_detail::kNoRoom;
using script_detail::kNoScript;
using script_detail::kNotStarted;
using script_detail::kStillRunning;
using script_detail::kUnknownException;

namespace {

// Registry key of the chunk that LoadScript compiled.
const char kChunkKey = 0;

struct LoadContext {
    const std::string* text;
    int status;
};

// Forgets the held chunk, then compiles the text; on success the chunk is
// held in the registry. A load failure leaves its message as the one result.
int LoadStep(lua_State* state) {
    auto* context = static_cast<LoadContext*>(lua_touserdata(state, 1));
    lua_pushnil(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kChunkKey);
    const std::string& text = *context->text;
    context->status = luaL_loadbufferx(state, text.data(), text.size(), text.c_str(), "t");
    if (context->status != LUA_OK) {
        return 1;
    }
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kChunkKey);
    return 0;
}

struct RegisterContext {
    lua_CFunction function;
    const std::string* name;
};

// A raising `__newindex` on the globals is why this runs protected.
int RegisterStep(lua_State* state) {
    auto* context = static_cast<RegisterContext*>(lua_touserdata(state, 1));
    const bool named = script_detail::PushGlobalsAndLongName(state, *context->name);
    lua_pushcfunction(state, context->function);
    lua_pushcclosure(state, script_detail::RegisteredFunctionTrampoline, 1);
    if (named) {
        lua_settable(state, -3);
    } else {
        lua_setglobal(state, context->name->c_str());
    }
    return 0;
}

} // namespace

ScriptEngine::ScriptEngine() { Start(); }

ScriptEngine::~ScriptEngine() {
    if (luaState != nullptr) {
        script_detail::CloseMarked(luaState);
        luaState = nullptr;
    }
}

std::shared_ptr<ScriptEngine> ScriptEngine::Create() { return std::make_shared<ScriptEngine>(); }

void ScriptEngine::Start() {
    if (!CloseState()) {
        return;
    }
    lua_State* state = luaL_newstate();
    if (state == nullptr) {
        return;
    }
    budget.limit = memoryLimit != 0 ? memoryLimit : script_detail::DefaultMemoryLimit();
    script_detail::KeepToBudget(state, budget);
    script_detail::AttachEngine(state, this);
    lua_pushcfunction(state, script_detail::OpenLibrariesStep);
    if (lua_pcall(state, 0, 0, 0) != LUA_OK) {
        script_detail::CloseMarked(state);
        return;
    }
    luaState = state;
    started = 1;
    InstallInterruptHook();
}

void ScriptEngine::SetMemoryLimit(std::size_t bytes) {
    memoryLimit = bytes;
    budget.limit = bytes != 0 ? bytes : script_detail::DefaultMemoryLimit();
}

void ScriptEngine::SetInterruptCheck(std::function<std::string()> check) {
    interruptCheck = std::move(check);
    InstallInterruptHook();
}

void ScriptEngine::InstallInterruptHook() {
    if (luaState == nullptr) {
        return;
    }
    if (interruptCheck) {
        lua_sethook(luaState, InterruptHook, LUA_MASKCOUNT, kInterruptInstructions);
    } else {
        lua_sethook(luaState, nullptr, 0, 0);
    }
}

void ScriptEngine::InterruptHook(lua_State* state, lua_Debug* /*where*/) {
    ScriptEngine* engine = script_detail::EngineOf(state);
    if (engine == nullptr || !engine->interruptCheck) {
        return;
    }
    std::string answer;
    try {
        answer = engine->interruptCheck();
    } catch (...) {
    }
    // While the check says stop, it is asked at every instruction, so that a
    // pcall in the script cannot hold the stop: the first instruction after
    // it raises again.
    const bool stopping = lua_gethookcount(state) == 1;
    if (answer.empty() == stopping) { // a stop begins, or ends
        lua_sethook(state, InterruptHook, LUA_MASKCOUNT, answer.empty() ? kInterruptInstructions : 1);
    }
    if (!answer.empty()) {
        lua_pushstring(state, answer.c_str());
        luaL_where(state, 0); // in a hook, level 0 is the Lua function it stopped
        lua_insert(state, -2);
        lua_concat(state, 2);
        lua_error(state);
    }
}

void ScriptEngine::RegisterFunction(lua_CFunction function, const std::string& name) {
    if (started == 0 || function == nullptr) {
        return;
    }
    if (!lua_checkstack(luaState, 3)) {
        Fail(kNoRoom);
        return;
    }
    const int base = lua_gettop(luaState);
    RegisterContext context{function, &name};
    const int status = Protected(RegisterStep, &context, 0);
    if (status != LUA_OK) {
        RecordError(status);
    }
    lua_settop(luaState, base);
}

void ScriptEngine::RecordError(std::int32_t code) {
    errorCode = code;
    if (luaState == nullptr || lua_gettop(luaState) == 0) {
        lastError.clear();
        return;
    }
    if (!script_detail::CopyText(luaState, -1, lastError)) {
        // A message too large to keep (a script chose its length): kept as
        // the memory failure it is.
        lastError = script_detail::kOutOfMemory;
        errorCode = LUA_ERRMEM;
    }
    lua_pop(luaState, 1);
}

// The compiled chunk is held in the registry rather than left on the stack,
// so that Execute always finds it, whatever happened to the stack between.
std::int32_t ScriptEngine::LoadScript(const std::string& text) {
    scriptText.clear();
    if (started == 0) {
        Fail(kNotStarted);
        return 0;
    }
    chunkHeld = false;
    chunkText.clear();
    if (!lua_checkstack(luaState, 3)) {
        Fail(kNoRoom);
        return 0;
    }
    if (!HoldChunk(text)) {
        return 0;
    }
    scriptText = text;
    return 1;
}

// Compiles the text into the chunk held in the registry; records Lua's
// failure and leaves the stack as it was either way.
bool ScriptEngine::HoldChunk(const std::string& text) {
    const int base = lua_gettop(luaState);
    chunkHeld = false;
    LoadContext context{&text, LUA_OK};
    int status = Protected(LoadStep, &context, 1);
    if (status == LUA_OK) {
        status = context.status;
    }
    if (status != LUA_OK) {
        RecordError(status);
    }
    lua_settop(luaState, base);
    if (status != LUA_OK) {
        return false;
    }
    chunkHeld = true;
    chunkText = text;
    return true;
}

std::int32_t ScriptEngine::Execute() {
    if (started == 0) {
        Fail(kNotStarted);
        return 0;
    }
    if (scriptText.empty()) {
        Fail(kNoScript);
        return 0;
    }
    if (!lua_checkstack(luaState, 3)) {
        Fail(kNoRoom);
        return 0;
    }
    const int base = lua_gettop(luaState);
    if ((!chunkHeld || chunkText != scriptText) && !HoldChunk(std::string(scriptText))) {
        return 0;
    }
    lua_rawgetp(luaState, LUA_REGISTRYINDEX, &kChunkKey);
    int status = Call(0, 0);
    if (status != LUA_OK) {
        if (status < LUA_ERRRUN || status > LUA_ERRFILE) {
            // Lua caught an exception it does not know (its status is then -1).
            lua_settop(luaState, base);
            Fail(kUnknownException);
            errorCode = LUA_ERRRUN;
            return 0;
        }
        RecordError(status);
        lua_settop(luaState, base);
        return 0;
    }
    lua_settop(luaState, base);
    return 1;
}

std::string ScriptEngine::LastError() { return lastError; }

std::int32_t ScriptEngine::ErrorCode() { return errorCode; }

void ScriptEngine::Shutdown() { CloseState(); }

std::int32_t ScriptEngine::IsStarted() { return started; }

void ScriptEngine::Fail(const std::string& message) {
    lastError = message;
    errorCode = 0;
}

// Drops what the engine knew about the state it has just closed.
void ScriptEngine::ForgetState() {
    chunkHeld = false;
    chunkText.clear();
    ForgetCallNames();
    globalsMetatableSeen = false;
}

// Closes the state unless a script is running in it (a registered function
// or a finalizer asked for it): closing it then would pull the stack from
// under the running code.
bool ScriptEngine::CloseState() {
    if (running > 0) {
        Fail(kStillRunning);
        return false;
    }
    if (luaState != nullptr) {
        script_detail::CloseMarked(luaState);
        luaState = nullptr;
    }
    ForgetState();
    started = 0;
    return true;
}

} // namespace lawyer2d
