// Screen arithmetic that cannot overflow: sums of 32-bit coordinates and
// sizes are made in 64 bits and brought back into the 32-bit range, so a
// picture or text placed far off the screen stays off the screen instead
// of wrapping around. Relies on nothing.
#pragma once

#include <cstdint>

inline int32_t saturateToInt32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// A float turned into a 32-bit integer toward zero, with NaN as 0 and
// anything beyond the range at its end.
inline int32_t saturateFloatToInt32(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}
