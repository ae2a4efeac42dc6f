#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace lawyer2d {

// The toolkit's one runtime-error type. what() is the exact fixed message
// that the program prints on standard error before it exits with status 255;
// code that compares messages compares what(). cause() says what the message
// is about and why it happened (which file, which name, the system's own
// reason) in words a user can act on; empty when there is nothing to add.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const std::string& message, std::string cause = {})
        : std::runtime_error(message), cause_(std::move(cause)) {}

    const std::string& cause() const { return cause_; }

private:
    std::string cause_;
};

// How a program ends on a failure that reached its main(): the message on
// standard error, then a RuntimeError's cause on a line of its own when it
// has one. Returns the exit status for it, 255.
inline int ReportFailure(const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    const auto* runtime = dynamic_cast<const RuntimeError*>(&error);
    if (runtime != nullptr && !runtime->cause().empty()) std::fprintf(stderr, "%s\n", runtime->cause().c_str());
    return 255;
}

} // namespace lawyer2d
