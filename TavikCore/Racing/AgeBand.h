#pragma once
// The racing age bands: every rider of one band races the others of it.
#include <cstdint>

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

template <>
struct EnumTraits<AgeBand> {
  static constexpr std::string_view what = "age band";
  static constexpr std::array<EnumCase<AgeBand>, 6> cases{{{AgeBand::under30, "under30"},
                                                           {AgeBand::thirties, "thirties"},
                                                           {AgeBand::forties, "forties"},
                                                           {AgeBand::fifties, "fifties"},
                                                           {AgeBand::sixties, "sixties"},
                                                           {AgeBand::over70, "over70"}}};
};

}  // namespace tavik
