// RunFile: compiles and runs a script file, reporting a failure the way the
// engine's scripts expect, to their `_ALERT` function or to standard error.
#include <cstdint>
#include <cstdio>
#include <string>

#include "script/engine_messages.h"
#include "script/protected_calls.h"
#include "script/script_engine.h"
#include "script/value_conversions.h"

namespace lawyer2d {

using script_detail::kNoRoom;
using script_detail::kNotStarted;
using script_detail::kUnknownException;

namespace {

struct FileContext {
    const char* path;
    int status;
};

// Compiles the file (text only) and runs it, keeping its results; a load
// failure leaves its message as the one result.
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

} // namespace

void ScriptEngine::ReportFileError() {
    // The error value is on top; it stays there for RecordError.
    lua_pushcfunction(luaState, AlertStep);
    lua_pushvalue(luaState, -2);
    const int status = Call(1, 1);
    const bool alerted = status == LUA_OK && lua_toboolean(luaState, -1);
    lua_pop(luaState, 1);
    if (alerted) {
        return;
    }
    // Written from Lua's own copy: the message may be as large as a script
    // likes, and a copy of it might not fit.
    if (lua_type(luaState, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(luaState, -1, &length);
        std::fwrite(text, 1, length, stderr);
    } else if (lua_type(luaState, -1) == LUA_TNUMBER) {
        const std::string text = script_detail::NumberText(luaState, -1);
        std::fwrite(text.data(), 1, text.size(), stderr);
    } else {
        std::fprintf(stderr, "(error object is a %s value)", luaL_typename(luaState, -1));
    }
    std::fputc('\n', stderr);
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
    if (status == LUA_OK) {
        status = context.status;
    }
    if (status == LUA_OK) {
        lua_settop(luaState, base);
        return 1;
    }
    if (status < LUA_ERRRUN || status > LUA_ERRFILE) {
        // Lua caught an exception it does not know (its status is then -1).
        lua_settop(luaState, base);
        Fail(kUnknownException);
        errorCode = LUA_ERRRUN;
        std::fprintf(stderr, "%s\n", kUnknownException);
        return 0;
    }
    ReportFileError();
    RecordError(status);
    lua_settop(luaState, base);
    return 0;
}

} // namespace lawyer2d
