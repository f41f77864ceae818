#pragma once
// Whole numbers for texts, from any double: halves away from zero, a NaN is 0
// and values beyond the 64-bit range saturate, so no conversion is undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavik {

inline std::int64_t wholeNumber(double x) {
  if (std::isnan(x)) return 0;
  double r = std::round(x);
  if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (r < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

}  // namespace tavik
