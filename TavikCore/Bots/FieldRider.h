#pragma once
// The plain view of a rider on a map that computer riders look at: the bots
// of this device give theirs, and remote riders are turned into the same
// shape from their presence.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct FieldRider {
  Bytes key;               // raw public key
  std::int64_t line = -1;  // -1 the main line, else a fork line
  double s = 0;            // metres along that line
  std::int64_t lane = 0;   // -2...2
  float across = 0;        // metres from the road centre
  double speed = 0;        // m/s
  std::uint64_t race = 0;  // race key of the rider's event; 0 outside races and group events
  bool inPen = false;
  bool isPerson = false;
  double progress = 0;  // metres along the event
  bool finished = false;
  bool sprinting = false;
  std::optional<std::int64_t> slot;  // a fill bot's place
  std::optional<std::string> cast;

  friend bool operator==(const FieldRider&, const FieldRider&) = default;
};

}  // namespace tavik
