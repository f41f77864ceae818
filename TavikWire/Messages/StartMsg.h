#pragma once
// When a race starts, in network time.
#include <cstdint>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct StartMsg {
  std::uint64_t race = 0;
  double at = 0;

  bool isPlausible() const;
  JSONValue json() const;
  static StartMsg read(const JSONValue& json);

  friend bool operator==(const StartMsg&, const StartMsg&) = default;
};

}  // namespace tavik
