#pragma once

#include <stdexcept>
#include <string>

namespace lawyer2d {

// The toolkit's one runtime-error type. It carries the exact message that the
// program prints on standard error before it exits with status 255.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace lawyer2d
