#include "script/script_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/runtime_error.h"

namespace {

const char* const kNotStarted = "ScriptEngine: Engine is not started";
const char* const kNoScript = "ScriptEngine: No script text to execute";
const char* const kNoRoom = "ScriptEngine: Not enough Lua stack room for the call";
const char* const kBadResultCount = "ScriptEngine: Result count below LUA_MULTRET";
const char* const kUnknownException = "ScriptEngine: A registered function threw an unknown exception";

// Lua's stack never holds more values than this.
constexpr int kStackLimit = 1000000;

// Registry key of the chunk that LoadScript compiled.
const char kChunkKey = 0;

// Whole doubles up to 2^53 are exactly Lua integers and back.
constexpr double kLargestExactWhole = 9007199254740992.0;

bool CrossesAsInteger(double value) {
    return std::trunc(value) == value && std::fabs(value) <= kLargestExactWhole &&
           !(value == 0.0 && std::signbit(value));
}

void PushNumberValue(lua_State* state, double value) {
    if (CrossesAsInteger(value)) {
        lua_pushinteger(state, static_cast<lua_Integer>(value));
    } else {
        lua_pushnumber(state, value);
    }
}

// The text form of a number: integers in full, floats as "%.14g".
std::string NumberText(lua_State* state, int index) {
    char buffer[64];
    if (lua_isinteger(state, index)) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(lua_tointeger(state, index)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.14g", static_cast<double>(lua_tonumber(state, index)));
    }
    return buffer;
}

// The bytes of a text value, whole; numbers are written with NumberText and
// nothing on the stack is changed. Other values give "".
std::string ValueText(lua_State* state, int index) {
    switch (lua_type(state, index)) {
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* bytes = lua_tolstring(state, index, &length);
        return std::string(bytes, length);
    }
    case LUA_TNUMBER:
        return NumberText(state, index);
    default:
        return std::string();
    }
}

// lua_getglobal and lua_setglobal take zero-terminated names; a name that
// holds a zero byte goes through the globals table with its whole bytes. This
// pushes that table and the name for it and returns true.
bool PushGlobalsAndLongName(lua_State* state, const std::string& name) {
    if (name.find('\0') == std::string::npos) {
        return false;
    }
    lua_pushglobaltable(state);
    lua_pushlstring(state, name.data(), name.size());
    return true;
}

// Pushes the value of the global `name` (metamethods of the globals apply).
void GetGlobal(lua_State* state, const std::string& name) {
    if (PushGlobalsAndLongName(state, name)) {
        lua_gettable(state, -2);
        lua_remove(state, -2);
    } else {
        lua_getglobal(state, name.c_str());
    }
}

ScriptEngine* EngineOf(lua_State* state) {
    return *static_cast<ScriptEngine**>(lua_getextraspace(state));
}

// The protected steps. Each runs inside Protected with its context as the
// light userdata at index 1, so everything they do that can raise (memory,
// metamethods, scripts) ends in a status instead of Lua's panic.

struct CallContext {
    ScriptEngine* engine;
    const std::string* name;
    int resultCount;
    bool noRoom;
};

int CallStep(lua_State* state) {
    auto* context = static_cast<CallContext*>(lua_touserdata(state, 1));
    const auto& arguments = context->engine->arguments;
    const int count = static_cast<int>(arguments.size());
    const int room = std::max(count + 1, context->resultCount) + 2;
    if (!lua_checkstack(state, room)) {
        context->noRoom = true;
        return 0;
    }
    GetGlobal(state, *context->name);
    for (const auto& argument : arguments) {
        switch (argument->kind) {
        case 0:
            PushNumberValue(state, argument->numberValue);
            break;
        case 1:
            lua_pushlstring(state, argument->textValue.data(), argument->textValue.size());
            break;
        case 2:
            lua_pushboolean(state, argument->boolValue != 0);
            break;
        default:
            lua_pushnil(state);
            break;
        }
    }
    lua_call(state, count, context->resultCount);
    return context->resultCount == LUA_MULTRET ? lua_gettop(state) - 1 : context->resultCount;
}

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

struct FileContext {
    const char* path;
    int status;
};

int FileStep(lua_State* state) {
    auto* context = static_cast<FileContext*>(lua_touserdata(state, 1));
    context->status = luaL_loadfilex(state, context->path, "t");
    if (context->status != LUA_OK) {
        return 1;
    }
    lua_call(state, 0, LUA_MULTRET);
    return 0;
}

// Index 1 holds the error value. Returns true when `_ALERT` took it.
int AlertStep(lua_State* state) {
    lua_getglobal(state, "_ALERT");
    if (!lua_isfunction(state, -1)) {
        lua_pushboolean(state, 0);
        return 1;
    }
    lua_pushvalue(state, 1);
    lua_call(state, 1, 0);
    lua_pushboolean(state, 1);
    return 1;
}

struct RegisterContext {
    lua_CFunction function;
    const std::string* name;
};

int Trampoline(lua_State* state);

int RegisterStep(lua_State* state) {
    auto* context = static_cast<RegisterContext*>(lua_touserdata(state, 1));
    const bool named = PushGlobalsAndLongName(state, *context->name);
    lua_pushcfunction(state, context->function);
    lua_pushcclosure(state, Trampoline, 1);
    if (named) {
        lua_settable(state, -3);
    } else {
        lua_setglobal(state, context->name->c_str());
    }
    return 0;
}

const luaL_Reg kLibraries[] = {
    {LUA_GNAME, luaopen_base},          {LUA_COLIBNAME, luaopen_coroutine},
    {LUA_TABLIBNAME, luaopen_table},    {LUA_IOLIBNAME, luaopen_io},
    {LUA_OSLIBNAME, luaopen_os},        {LUA_STRLIBNAME, luaopen_string},
    {LUA_MATHLIBNAME, luaopen_math},
};

int OpenStep(lua_State* state) {
    for (const auto& library : kLibraries) {
        luaL_requiref(state, library.name, library.func, 1);
        lua_pop(state, 1);
    }
    return 0;
}

}  // namespace

// What the trampoline needs of an engine's private parts.
struct ScriptEngineAccess {
    static void Keep(ScriptEngine* engine, std::exception_ptr error) {
        if (engine != nullptr && !engine->pendingError) {
            engine->pendingError = std::move(error);
        }
    }
};

namespace {

// Every registered function runs through this. Lua's own errors (argument
// checks) pass through untouched. A RuntimeError is kept for the engine to
// rethrow once Lua has unwound; any other standard exception becomes a Lua
// error with its message.
int Trampoline(lua_State* state) {
    auto function = lua_tocfunction(state, lua_upvalueindex(1));
    std::string message;
    try {
        return function(state);
    } catch (const RuntimeError& error) {
        ScriptEngineAccess::Keep(EngineOf(state), std::current_exception());
        message = error.what();
    } catch (const std::exception& error) {
        message = error.what();
    }
    lua_pushlstring(state, message.data(), message.size());
    return lua_error(state);
}

}  // namespace

ScriptEngine::ScriptEngine() {
    Start();
}

ScriptEngine::~ScriptEngine() {
    if (luaState != nullptr) {
        lua_close(luaState);
        luaState = nullptr;
    }
}

std::shared_ptr<ScriptEngine> ScriptEngine::Create() {
    return std::make_shared<ScriptEngine>();
}

void ScriptEngine::Start() {
    if (luaState != nullptr) {
        lua_close(luaState);
        luaState = nullptr;
    }
    chunkHeld = false;
    chunkText.clear();
    started = 0;
    lua_State* state = luaL_newstate();
    if (state == nullptr) {
        return;
    }
    *static_cast<ScriptEngine**>(lua_getextraspace(state)) = this;
    lua_pushcfunction(state, OpenStep);
    if (lua_pcall(state, 0, 0, 0) != LUA_OK) {
        lua_close(state);
        return;
    }
    luaState = state;
    started = 1;
}

void ScriptEngine::PushText(lua_State* state, const std::string& text) {
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a text");
    lua_pushlstring(state, text.data(), text.size());
}

void ScriptEngine::PushNumber(lua_State* state, double value) {
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a number");
    PushNumberValue(state, value);
}

void ScriptEngine::PushBool(lua_State* state, std::int32_t value) {
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a boolean");
    lua_pushboolean(state, value != 0);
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
    RethrowPending(base);
    if (status != LUA_OK) {
        RecordError(status);
    }
    lua_settop(luaState, base);
}

void ScriptEngine::ClearCall() {
    for (auto& argument : arguments) {
        if (argument.use_count() == 1) {
            spareArguments.push_back(std::move(argument));
        }
    }
    arguments.clear();
    resultKind = -1;
    resultText.clear();
    resultNumber = 0.0;
    resultBool = 0;
}

std::string ScriptEngine::ArgText(lua_State* state, int index) {
    if (lua_type(state, index) == LUA_TNUMBER) {
        return NumberText(state, index);
    }
    std::size_t length = 0;
    const char* bytes = luaL_checklstring(state, index, &length);
    return std::string(bytes, length);
}

double ScriptEngine::ArgNumber(lua_State* state, int index) {
    return static_cast<double>(luaL_checknumber(state, index));
}

std::int32_t ScriptEngine::ArgInt(lua_State* state, int index) {
    if (lua_isinteger(state, index)) {
        const lua_Integer value = lua_tointeger(state, index);
        if (value > INT32_MAX) {
            return INT32_MAX;
        }
        if (value < INT32_MIN) {
            return INT32_MIN;
        }
        return static_cast<std::int32_t>(value);
    }
    const double value = static_cast<double>(luaL_checknumber(state, index));
    if (std::isnan(value)) {
        luaL_argerror(state, index, "number has no integer representation");
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

std::shared_ptr<ScriptArgument> ScriptEngine::NewArgument(std::int32_t kind) {
    std::shared_ptr<ScriptArgument> argument;
    if (!spareArguments.empty()) {
        argument = std::move(spareArguments.back());
        spareArguments.pop_back();
        argument->numberValue = 0.0;
        argument->textValue.clear();
        argument->boolValue = 0;
    } else {
        argument = std::make_shared<ScriptArgument>();
    }
    argument->kind = kind;
    return argument;
}

void ScriptEngine::AddTextArg(const std::string& text) {
    auto argument = NewArgument(1);
    argument->textValue = text;
    arguments.push_back(std::move(argument));
}

void ScriptEngine::AddNumberArg(double value) {
    auto argument = NewArgument(0);
    argument->numberValue = value;
    arguments.push_back(std::move(argument));
}

void ScriptEngine::AddBoolArg(std::int32_t value) {
    auto argument = NewArgument(2);
    argument->boolValue = value;
    arguments.push_back(std::move(argument));
}

std::int32_t ScriptEngine::CallFunction(const std::string& name, std::int32_t resultCount) {
    if (started == 0) {
        Fail(kNotStarted);
        return 0;
    }
    if (resultCount < LUA_MULTRET) {
        Fail(kBadResultCount);
        return 0;
    }
    if (arguments.size() >= static_cast<std::size_t>(kStackLimit) || resultCount >= kStackLimit ||
        !lua_checkstack(luaState, std::max(resultCount, 0) + 2)) {
        Fail(kNoRoom);
        return 0;
    }
    const int base = lua_gettop(luaState);
    CallContext context{this, &name, resultCount, false};
    const int status = Protected(CallStep, &context, resultCount);
    RethrowPending(base);
    if (context.noRoom) {
        lua_settop(luaState, base);
        Fail(kNoRoom);
        return 0;
    }
    if (status != LUA_OK) {
        if (status == LUA_ERRRUN || status == LUA_ERRSYNTAX || status == LUA_ERRMEM || status == LUA_ERRERR) {
            RecordError(status);
        } else {
            Fail(kUnknownException);
            errorCode = LUA_ERRRUN;
        }
        lua_settop(luaState, base);
        return 0;
    }
    if (resultCount != 0 && lua_gettop(luaState) > base) {
        if (lua_isnumber(luaState, -1)) {
            resultKind = 0;
            resultNumber = static_cast<double>(lua_tonumber(luaState, -1));
        } else if (lua_isboolean(luaState, -1)) {
            resultKind = 2;
            resultBool = lua_toboolean(luaState, -1) ? 1 : 0;
        } else if (lua_type(luaState, -1) == LUA_TSTRING) {
            resultKind = 1;
            resultText = ValueText(luaState, -1);
        }
    }
    lua_settop(luaState, base);
    return 1;
}

std::int32_t ScriptEngine::ResultKind() {
    return resultKind;
}

double ScriptEngine::ResultNumber() {
    return resultNumber;
}

std::int32_t ScriptEngine::ResultBool() {
    return resultBool;
}

std::string ScriptEngine::ResultText() {
    return resultText;
}

void ScriptEngine::RecordError(std::int32_t code) {
    errorCode = code;
    if (luaState == nullptr || lua_gettop(luaState) == 0) {
        lastError.clear();
        return;
    }
    lastError = ValueText(luaState, -1);
    lua_pop(luaState, 1);
}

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
    const int base = lua_gettop(luaState);
    LoadContext context{&text, LUA_OK};
    int status = Protected(LoadStep, &context, 1);
    if (status == LUA_OK) {
        status = context.status;
    }
    if (status != LUA_OK) {
        RecordError(status);
        lua_settop(luaState, base);
        return 0;
    }
    lua_settop(luaState, base);
    chunkHeld = true;
    chunkText = text;
    scriptText = text;
    return 1;
}

void ScriptEngine::ReportFileError() {
    // The error value is on top; it stays there for RecordError.
    lua_pushcfunction(luaState, AlertStep);
    lua_pushvalue(luaState, -2);
    const int status = lua_pcall(luaState, 1, 1, 0);
    const bool alerted = status == LUA_OK && lua_toboolean(luaState, -1);
    lua_pop(luaState, 1);
    if (alerted) {
        return;
    }
    std::string message;
    if (lua_type(luaState, -1) == LUA_TSTRING || lua_type(luaState, -1) == LUA_TNUMBER) {
        message = ValueText(luaState, -1);
    } else {
        message = std::string("(error object is a ") + luaL_typename(luaState, -1) + " value)";
    }
    message += '\n';
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
}

std::int32_t ScriptEngine::RunFile(const std::string& path) {
    if (started == 0) {
        Fail(kNotStarted);
        return 0;
    }
    if (!lua_checkstack(luaState, 4)) {
        Fail(kNoRoom);
        return 0;
    }
    const int base = lua_gettop(luaState);
    FileContext context{path.c_str(), LUA_OK};
    int status = Protected(FileStep, &context, 1);
    RethrowPending(base);
    if (status == LUA_OK) {
        status = context.status;
    }
    if (status == LUA_OK) {
        lua_settop(luaState, base);
        return 1;
    }
    if (status < LUA_ERRRUN || status > LUA_ERRFILE) {
        lua_settop(luaState, base);
        Fail(kUnknownException);
        errorCode = LUA_ERRRUN;
        std::fprintf(stderr, "%s\n", kUnknownException);
        return 0;
    }
    ReportFileError();
    RethrowPending(base);
    RecordError(status);
    lua_settop(luaState, base);
    return 0;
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
    if (!chunkHeld || chunkText != scriptText) {
        const std::string text = scriptText;
        chunkHeld = false;
        LoadContext context{&text, LUA_OK};
        int status = Protected(LoadStep, &context, 1);
        if (status == LUA_OK) {
            status = context.status;
        }
        if (status != LUA_OK) {
            RecordError(status);
            lua_settop(luaState, base);
            return 0;
        }
        lua_settop(luaState, base);
        chunkHeld = true;
        chunkText = text;
    }
    lua_rawgetp(luaState, LUA_REGISTRYINDEX, &kChunkKey);
    int status = lua_pcall(luaState, 0, 0, 0);
    RethrowPending(base);
    if (status != LUA_OK) {
        if (status < LUA_ERRRUN || status > LUA_ERRFILE) {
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

std::string ScriptEngine::LastError() {
    return lastError;
}

std::int32_t ScriptEngine::ErrorCode() {
    return errorCode;
}

void ScriptEngine::Shutdown() {
    if (luaState != nullptr) {
        lua_close(luaState);
        luaState = nullptr;
    }
    chunkHeld = false;
    chunkText.clear();
    started = 0;
}

std::int32_t ScriptEngine::IsStarted() {
    return started;
}

void ScriptEngine::Fail(const std::string& message) {
    lastError = message;
    errorCode = 0;
}

int ScriptEngine::Protected(lua_CFunction step, void* context, int resultCount) {
    lua_pushcfunction(luaState, step);
    lua_pushlightuserdata(luaState, context);
    return lua_pcall(luaState, 1, resultCount, 0);
}

void ScriptEngine::RethrowPending(int base) {
    if (!pendingError) {
        return;
    }
    lua_settop(luaState, base);
    std::exception_ptr error = std::move(pendingError);
    pendingError = nullptr;
    std::rethrow_exception(error);
}
