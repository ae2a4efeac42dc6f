#pragma once

#include <string>

namespace lawyer2d {

// The last toolkit failure (a RuntimeError) that became a Lua error on this
// thread, kept where a script or a runner can still read its cause: the
// error's Lua value is the message alone, so that it equals the toolkit's
// exact text. The engine's registered-function trampoline and the bindings
// write it; the bindings' LastFailure() and the game runner read it.
struct ToolkitFailure {
    std::string message;
    std::string cause;
};

inline ToolkitFailure& LastToolkitFailure() {
    thread_local ToolkitFailure failure;
    return failure;
}

inline void KeepToolkitFailure(std::string message, std::string cause) {
    ToolkitFailure& failure = LastToolkitFailure();
    failure.message = std::move(message);
    failure.cause = std::move(cause);
}

} // namespace lawyer2d
