#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/recording/recording_backend.h"

using namespace lawyer2d;

// An expected backend call with numeric arguments only.
inline RecordedCall Call(std::string op, std::vector<double> args) {
    RecordedCall call;
    call.op = std::move(op);
    call.args = std::move(args);
    return call;
}
