#pragma once
// A rider's lasting racing record: first promotion to each category and the
// category points banked per category. It only grows.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "TavikCore/Racing/RiderCategory.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct RacingRecord {
  // Keys are category letters; other keys may be present and are ignored.
  std::map<std::string, double> promoted;  // seconds since 1970 UTC
  std::map<std::string, std::int64_t> points;

  std::optional<RiderCategory> highestPromotion() const;
  std::int64_t pointsIn(RiderCategory c) const;

  // {"promoted": {letter: seconds}, "points": {letter: count}}. Reading is
  // lenient: a missing or unreadable map is empty; only a value that is not
  // an object fails (MapDecodeError at `path`).
  JSONValue json() const;
  static RacingRecord read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const RacingRecord&, const RacingRecord&) = default;
};

}  // namespace tavik
