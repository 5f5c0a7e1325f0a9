// Rounding and clamping shared by the engine. Rounding is to nearest with ties
// to even everywhere (the default floating-point rounding mode); values that
// an integer cannot hold are clamped, and NaN becomes 0, so no conversion is
// ever undefined. lrint/llrint round in that mode like nearbyint but compile
// to one conversion instruction instead of a library call.
#pragma once

#include <cmath>
#include <cstdint>

// Round to the nearest int32, ties to even; clamped; NaN gives 0. The range
// test is two comparisons rather than fabs, and the conversion goes through
// long (at least 32 bits), so both stay in SSE registers on a 32-bit build.
inline int32_t OscRound(double v) {
  if (v < 2147483647.0 && v > -2147483647.0) return static_cast<int32_t>(std::lrint(v));   // also false for NaN
  if (v > 0) return INT32_MAX;
  if (v < 0) return INT32_MIN;
  return 0;
}

// Round to the nearest int64, ties to even; clamped; NaN gives 0.
inline int64_t OscRound64(double v) {
  if (!(v == v)) return 0;
  if (v >= 9223372036854775807.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(std::llrint(v));
}

// True when v can be rounded to an int64 without clamping.
inline bool OscFitsInt64(double v) {
  return v == v && v < 9223372036854775807.0 && v > -9223372036854775808.0;
}

// An int64 limited to the int32 range.
inline int32_t OscClampI32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}
