#pragma once
// A timed climb or sprint segment of a course, in course metres.
#include <cstdint>
#include <string>

#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

struct RaceSegment {
  enum class Kind { kom, sprint };

  std::int64_t id = 0;
  Kind kind = Kind::kom;
  std::string name;
  double start = 0;
  double end = 0;

  friend bool operator==(const RaceSegment&, const RaceSegment&) = default;
};

template <>
struct EnumTraits<RaceSegment::Kind> {
  static constexpr std::string_view what = "race segment kind";
  static constexpr std::array<EnumCase<RaceSegment::Kind>, 2> cases{
      {{RaceSegment::Kind::kom, "kom"}, {RaceSegment::Kind::sprint, "sprint"}}};
};

}  // namespace tavik
