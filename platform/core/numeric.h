#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace lawyer2d {

// Truncation toward zero of a double to a 32-bit integer that is defined for
// every input: values beyond the range saturate at its ends, NaN gives 0.
// (A plain static_cast is undefined behaviour for those.)
inline std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace lawyer2d
