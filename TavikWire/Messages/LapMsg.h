#pragma once
// A lap time worth recording, as peers send it and the ledger keeps it.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct LapMsg {
  std::string map;
  double lapTime = 0;
  double at = 0;  // seconds since 1970
  std::string name;
  std::string flag;
  std::string category;
  std::int64_t avgPower = 0;
  std::optional<bool> best;  // the rider's best on the map

  bool isPlausible() const;
  JSONValue json() const;
  static LapMsg read(const JSONValue& json);

  friend bool operator==(const LapMsg&, const LapMsg&) = default;
};

}  // namespace tavik
