#pragma once
// Which race segment banners a rider on a lap passed in one step.
#include <cstdint>
#include <utility>
#include <vector>

#include "TavikCore/Racing/RaceSegment.h"

namespace tavik {

class MapLap;

struct LapBanners {
  struct Crossing {
    RaceSegment segment;
    std::int64_t lap = 0;
    friend bool operator==(const Crossing&, const Crossing&) = default;
  };

  // Banners stand at each segment's end. Off the main road nothing is passed;
  // a step across the lap line passes banners on both sides of it.
  static std::vector<Crossing> crossed(const MapLap& lap, double from, double to, bool lapped,
                                       bool onMainRoad, std::int64_t lapNow);
};

}  // namespace tavik
