#pragma once
// Whole numbers written with a formatting locale's digit grouping, for byte
// counts in the system's messages. The locale is the program's own choice,
// English until a localiser sets another; the machine's C locale never
// leaks in, so messages read the same on every machine.
#include <cstdint>
#include <string>

namespace tavik {

class DigitGrouping {
 public:
  static constexpr const char* defaultLocale = "en";

  // An ICU locale ID such as "de" or "fr_CH".
  static void setLocale(const std::string& localeID);
  static std::string locale();
  // 1234567 -> "1,234,567" in English.
  static std::string format(std::int64_t value);
};

}  // namespace tavik
