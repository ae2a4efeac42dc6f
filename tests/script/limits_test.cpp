// The host's limits on a script: the memory its state may hold, and a check
// that stops a script which runs too long.
#include <gmock/gmock.h>

#include <string>

#include "engine_fixture.h"

using testing::HasSubstr;
using testing::StartsWith;

namespace {

TEST_F(EngineTest, ScriptsThatFillMemoryGetLuaMemoryErrorAndTheEngineGoesOn) {
    engine->SetMemoryLimit(32u << 20);
    engine->Start();
    const char* fillers[] = {
        "local t = {} while true do t[#t + 1] = ('x'):rep(100) .. #t end",
        "local s = 'x' while true do s = s .. s end",
        "local t = {} for i = 1, 1e9 do t[i] = i end",
        "local s = ('y'):rep(64 * 1024 * 1024)",
    };
    for (const char* filler : fillers) {
        ASSERT_EQ(engine->LoadScript(filler), 1) << engine->LastError();
        EXPECT_EQ(engine->Execute(), 0) << filler;
        EXPECT_EQ(engine->ErrorCode(), LUA_ERRMEM) << filler;
        EXPECT_EQ(engine->LastError(), "not enough memory") << filler;
        // What the script held is garbage now, and the state works on.
        Run("ok = #('z'):rep(1000)");
        EXPECT_EQ(CallWithText("tostring", "x"), 1) << engine->LastError();
    }
    // Caught by pcall like any other error.
    Run("ok, why = pcall(function() return ('x'):rep(1 << 30) end) assert(not ok and why == 'not enough memory')");
    // A larger limit lets the same work through; it holds across Start.
    engine->SetMemoryLimit(256u << 20);
    EXPECT_EQ(engine->MemoryLimit(), 256u << 20);
    Run("local s = ('y'):rep(64 * 1024 * 1024)");
}

TEST_F(EngineTest, TheDefaultMemoryLimitLeavesTheProcessRoom) {
    engine->SetMemoryLimit(0);
    EXPECT_GT(engine->MemoryLimit(), 0u);
    Run("local s = ('y'):rep(16 * 1024 * 1024)");
}

TEST_F(EngineTest, AnInterruptCheckStopsARunawayScriptWhereItWas) {
    int asked = 0;
    engine->SetInterruptCheck([&asked] { return ++asked < 3 ? std::string() : std::string("stopped"); });
    const char* runaways[] = {
        "while true do end",
        "local function f() return f() end f()", // a tail call for ever
        "repeat local t = {} until false",
        "for i = 1, math.huge do end",
        "co = coroutine.wrap(function() while true do end end) co()",
        "while true do pcall(function() while true do end end) end", // pcall cannot hold it
    };
    for (const char* runaway : runaways) {
        asked = 0;
        ASSERT_EQ(engine->LoadScript(runaway), 1) << engine->LastError();
        EXPECT_EQ(engine->Execute(), 0) << runaway;
        EXPECT_EQ(engine->ErrorCode(), LUA_ERRRUN) << runaway;
        EXPECT_THAT(engine->LastError(), StartsWith("[string ")) << runaway; // where it was
        EXPECT_THAT(engine->LastError(), HasSubstr(": stopped")) << runaway;
    }
    // An empty answer lets it run; so does a check that throws.
    engine->SetInterruptCheck([]() -> std::string { throw std::runtime_error("no"); });
    Run("for i = 1, 1e6 do end");
    engine->SetInterruptCheck([] { return std::string(); });
    Run("for i = 1, 1e6 do end");
    // Kept across Start, removed by an empty function.
    engine->SetInterruptCheck([] { return std::string("stopped"); });
    engine->Start();
    ASSERT_EQ(engine->LoadScript("for i = 1, 1e6 do end"), 1);
    EXPECT_EQ(engine->Execute(), 0);
    engine->SetInterruptCheck({});
    Run("for i = 1, 1e6 do end");
}

} // namespace
