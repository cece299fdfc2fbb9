#pragma once
// Double to 32-bit integer, toward zero, for every value a history can hold: NaN reads as
// 0 and values beyond the range stop at its ends instead of being undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}
