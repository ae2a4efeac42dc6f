#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lawyer2d {

// One argument queued for ScriptEngine::CallFunction. `kind` says which field
// carries the value: 0 number, 1 text, 2 boolean.
class ScriptArgument {
public:
    static std::shared_ptr<ScriptArgument> Create() { return std::make_shared<ScriptArgument>(); }

    std::int32_t kind = 0;
    double numberValue = 0.0;
    std::string textValue;
    std::int32_t boolValue = 0; // 0 is false, any other value true
};

} // namespace lawyer2d
