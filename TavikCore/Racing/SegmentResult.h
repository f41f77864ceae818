#pragma once
// The outcome of riding one race segment, kept in the saved ride record.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Racing/RaceSegment.h"

namespace tavik {

struct SegmentResult {
  std::int64_t id = 0;
  RaceSegment::Kind kind = RaceSegment::Kind::kom;
  std::string name;
  double time = 0;
  std::optional<double> previousBest;
  std::optional<std::string> leaderName;
  std::optional<double> leaderTime;
  bool wonOverall = false;

  // A personal best beats the previous best strictly, or is the first time.
  bool isPB() const { return !previousBest || *previousBest > time; }

  JSONValue toJSON() const;
  static SegmentResult fromJSON(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const SegmentResult&, const SegmentResult&) = default;
};

}  // namespace tavik
