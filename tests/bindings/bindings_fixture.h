#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bindings/toolkit_bindings.h"
#include "platform/recording/recording_backend.h"
#include "script/script_engine.h"

using namespace lawyer2d;

// An engine with the toolkit registered, on the recording backend. Each test
// fails when the engine's Lua stack is not empty afterwards.
class BindingsTest : public testing::Test {
protected:
    void SetUp() override {
        engine = ScriptEngine::Create();
        ASSERT_TRUE(RegisterToolkit(*engine)) << engine->LastError();
        ASSERT_EQ(lua_gettop(engine->luaState), 0);
    }
    void TearDown() override { EXPECT_EQ(lua_gettop(engine->luaState), 0) << "values left on the Lua stack"; }

    // Runs a script that must work (its asserts included).
    void Run(const std::string& text) {
        ASSERT_EQ(engine->LoadScript(text), 1) << engine->LastError();
        ASSERT_EQ(engine->Execute(), 1) << engine->LastError();
    }
    // Runs a script that must fail; its message.
    std::string Failure(const std::string& text) {
        if (engine->LoadScript(text) != 1) return "does not compile: " + engine->LastError();
        if (engine->Execute() == 1) return "ran without an error";
        return engine->LastError();
    }

    ScopedRecordingBackend backend;
    std::shared_ptr<ScriptEngine> engine;
};
