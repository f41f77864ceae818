#pragma once
// How a recorded track is closed into a lap.
#include <array>
#include <optional>
#include <string_view>

namespace tavik {

enum class WayBack {
  asRecorded,  // the track as ridden, joined straight from its end to its start
  sameWay,     // out to the turn (or the end) and back over the same points
  byRoads,     // the track, then a road route from its end to its start
  straight,    // the track, joined straight from its end to its start
};

struct WayBackText {
  static constexpr std::array<WayBack, 4> allCases{WayBack::asRecorded, WayBack::sameWay, WayBack::byRoads,
                                                   WayBack::straight};
  static std::string_view rawValue(WayBack way);
  static std::optional<WayBack> wayBack(std::string_view raw);
};

}  // namespace tavik
