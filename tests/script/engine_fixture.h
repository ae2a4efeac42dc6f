#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/script_engine.h"

using namespace lawyer2d;

// An engine for each test; the test fails when any operation left values on
// the Lua stack. Registered functions carry no data of their own, so they
// reach the test's engine through `current`.
class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        engine = ScriptEngine::Create();
        current = engine.get();
        ASSERT_EQ(engine->IsStarted(), 1);
        ASSERT_EQ(lua_gettop(engine->luaState), 0);
    }
    void TearDown() override {
        if (engine->luaState != nullptr) {
            EXPECT_EQ(lua_gettop(engine->luaState), 0) << "values left on the Lua stack";
        }
        current = nullptr;
    }

    // Loads and runs a script that must work.
    void Run(const std::string& text) {
        ASSERT_EQ(engine->LoadScript(text), 1) << engine->LastError();
        ASSERT_EQ(engine->Execute(), 1) << engine->LastError();
    }

    // Calls a global with one text argument and one result.
    std::int32_t CallWithText(const std::string& name, const std::string& text) {
        engine->ClearCall();
        engine->AddTextArg(text);
        return engine->CallFunction(name, 1);
    }

    std::shared_ptr<ScriptEngine> engine;
    static inline ScriptEngine* current = nullptr;
};
