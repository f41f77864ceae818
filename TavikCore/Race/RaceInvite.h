#pragma once
// What a private race code says before anyone knows whether this device has
// the race's map; it becomes an event once the map is here.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "TavikCore/Race/EventSpec.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct RaceInvite {
  // One of the game's own maps, by its library index.
  struct Tavik {
    std::int64_t index = 0;
    friend bool operator==(const Tavik&, const Tavik&) = default;
  };
  // A custom map by the first bytes of its identity, and the route's position on it.
  struct Custom {
    Bytes prefix;
    std::int64_t route = 0;
    friend bool operator==(const Custom&, const Custom&) = default;
  };
  using Map = std::variant<Tavik, Custom>;

  Map map = Tavik{};
  RideMode mode = RideMode::freeRide;
  std::int64_t laps = 0;
  double start = 0;
  std::uint32_t nonce = 0;
  std::optional<std::int64_t> waitFor;
  std::optional<std::string> mapID;     // given only by a link
  std::optional<std::string> download;  // given only by a link

  std::optional<EventSpec> event() const;
  bool isCustom() const { return std::holds_alternative<Custom>(map); }
  std::optional<std::string> installedMapID() const;
  // False only when a link's map identity contradicts the code.
  bool linkMatchesCode() const;
  bool wants(std::string_view mapIdentity) const;

  friend bool operator==(const RaceInvite&, const RaceInvite&) = default;

 private:
  std::string prefixHex() const;
};

}  // namespace tavik
