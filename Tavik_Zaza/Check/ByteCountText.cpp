#include "Tavik_Zaza/Check/ByteCountText.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace tavik {

std::string ByteCountText::memory(std::int64_t bytes) {
  if (bytes == 0) return "Zero KB";
  const bool negative = bytes < 0;
  const double size = std::fabs(static_cast<double>(bytes));
  const std::string sign = negative ? "-" : "";
  if (size < 1024)
    return sign + std::to_string(static_cast<std::int64_t>(size)) + (size == 1 ? " byte" : " bytes");
  constexpr std::array<const char*, 5> units = {"KB", "MB", "GB", "TB", "PB"};
  double value = size / 1024;
  std::size_t unit = 0;
  // A value that rounds up to 1,024 of a unit is written in the next one.
  auto decimals = [](std::size_t u) { return u == 0 ? 0 : (u == 1 ? 1 : 2); };
  while (unit + 1 < units.size()) {
    const double scale = std::pow(10.0, decimals(unit));
    if (std::round(value * scale) / scale < 1024) break;
    value /= 1024;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals(unit), value);
  std::string number = text;
  if (number.find('.') != std::string::npos) {
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
  }
  return sign + number + " " + units[unit];
}

}  // namespace tavik
