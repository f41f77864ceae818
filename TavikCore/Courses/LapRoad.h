#pragma once
// The road of a map lap: the main profile and one profile per fork's alternative.
#include <cstdint>
#include <map>
#include <string>

#include "TavikCore/Courses/RoadProfile.h"

namespace tavik {

struct LapRoad {
  double length = 0;
  RoadProfile main;
  std::map<std::int64_t, RoadProfile> branches;  // by fork id
  std::int64_t forkCount = 0;

  // Line -1 is the main line; line k >= 0 the alternative of fork k, taken
  // modulo the fork count so later laps find their lap's branch. Any line the
  // road cannot place gives the main profile.
  const RoadProfile& profile(std::int64_t line) const;
  double elevation(std::int64_t line, double s) const { return profile(line).elevation(s); }

  JSONValue toJSON() const;
  static LapRoad fromJSON(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const LapRoad&, const LapRoad&) = default;
};

}  // namespace tavik
