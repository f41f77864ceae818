#pragma once
// A thumbs-up from one rider to another in a race.
#include <cstdint>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct ThumbsMsg {
  std::string to;  // the rider's public key in hex
  std::uint64_t race = 0;

  bool isPlausible() const { return to.size() <= 200; }
  JSONValue json() const;
  static ThumbsMsg read(const JSONValue& json);

  friend bool operator==(const ThumbsMsg&, const ThumbsMsg&) = default;
};

}  // namespace tavik
