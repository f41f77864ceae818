#include "TavikCore/Courses/LapBanners.h"

#include "TavikCore/Courses/MapLap.h"

namespace tavik {

std::vector<LapBanners::Crossing> LapBanners::crossed(const MapLap& lap, double from, double to, bool lapped,
                                                      bool onMainRoad, std::int64_t lapNow) {
  std::vector<Crossing> out;
  if (!onMainRoad) return out;
  for (const RaceSegment& segment : lap.segments()) {
    const double e = segment.end;
    if (!lapped) {
      if (from < e && e <= to) out.push_back({segment, lapNow});
    } else if (from < e) {
      out.push_back({segment, to < e ? lapNow - 1 : lapNow});
    } else if (e <= to) {
      out.push_back({segment, lapNow});
    }
  }
  return out;
}

}  // namespace tavik
