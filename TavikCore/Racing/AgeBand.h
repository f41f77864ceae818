#pragma once
// The racing age bands: every rider of one band races the others of it.
#include <cstdint>
#include <string>

#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class AgeBand { under30, thirties, forties, fifties, sixties, over70 };

inline AgeBand ageBandOf(std::int64_t age) {
  if (age < 30) return AgeBand::under30;
  if (age < 40) return AgeBand::thirties;
  if (age < 50) return AgeBand::forties;
  if (age < 60) return AgeBand::fifties;
  if (age < 70) return AgeBand::sixties;
  return AgeBand::over70;
}

// The age a rider reaches during `year`: riders change band on the first day
// of the year, whatever their birthday.
inline std::int64_t racingAge(std::int64_t birthYear, std::int64_t year) {
  return year - birthYear;
}
inline AgeBand ageBandOf(std::int64_t birthYear, std::int64_t year) {
  return ageBandOf(racingAge(birthYear, year));
}

inline int rank(AgeBand band) {
  return static_cast<int>(band);
}

// "U30" (localised), "30–39" ... "60–69" with an en dash, "70+".
std::string title(AgeBand band);

template <>
struct EnumTraits<AgeBand> {
  static constexpr std::string_view what = "age band";
  static constexpr std::array<EnumCase<AgeBand>, 6> cases{{{AgeBand::under30, "U30"},
                                                           {AgeBand::thirties, "30-39"},
                                                           {AgeBand::forties, "40-49"},
                                                           {AgeBand::fifties, "50-59"},
                                                           {AgeBand::sixties, "60-69"},
                                                           {AgeBand::over70, "70+"}}};
};

}  // namespace tavik
