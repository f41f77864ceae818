#pragma once
// How numbers are written inside the validator's messages. None of these
// ever casts a value that does not fit a 64-bit integer.
#include <string>

namespace tavik {

struct IssueNumbers {
  // Cut toward zero, in decimal without grouping. Values of 2^63 or more in
  // magnitude are written digit for digit from the double; a NaN or an
  // infinity is written "nan", "inf" or "-inf".
  static std::string whole(double x);
  // The shortest decimal that reads back as x, with at least one digit after
  // the point: 20.0, 12.5, -55.0.
  static std::string plain(double x);
  // printf-style formatting of one number with a point as decimal separator.
  static std::string format(const char* pattern, double x);
  // Two numbers, for patterns such as "%.1f–%.1f km".
  static std::string format(const char* pattern, double x, double y);
};

}  // namespace tavik
