#pragma once

#include <stdexcept>
#include <string>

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

} // namespace lawyer2d
