#include "TavikCore/Racing/BunchLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tavik {

namespace {

constexpr double overtaking = 0.3;  // m/s of closing speed that counts as overtaking
constexpr double longestClear = 16;
constexpr float clash = 0.799f;
constexpr float edge = 0.001f;
constexpr float tie = 0.05f;

struct Placed {
  double along;
  float across;
  double speed;
};

bool isFree(float place, const std::vector<float>& blockers) {
  return std::all_of(blockers.begin(), blockers.end(),
                     [&](float b) { return std::fabs(place - b) >= clash; });
}

// The nearest placed rider 2 m to 6 m ahead; the first placed on a tie.
const Placed* wheelAhead(const std::vector<Placed>& placed, double along) {
  const Placed* best = nullptr;
  for (const auto& p : placed) {
    const double ahead = p.along - along;
    if (ahead >= BunchLayout::length && ahead < BunchLayout::wheelReach && (!best || p.along < best->along))
      best = &p;
  }
  return best;
}

std::vector<float> blockersOf(const std::vector<Placed>& placed, const BunchLayout::Rider& rider) {
  std::vector<float> out;
  for (const auto& p : placed) {
    const double gap = p.along - rider.along;
    const double closing = rider.speed - p.speed;
    const bool overlaps = std::fabs(gap) < BunchLayout::length;
    const bool closingOn =
        gap > 0 && closing > overtaking && gap < std::min(closing * BunchLayout::lookAhead + 2, longestClear);
    if (overlaps || closingOn) out.push_back(p.across);
  }
  return out;
}

}  // namespace

std::vector<float> BunchLayout::targets(const std::vector<Rider>& riders, float half, float shelter) {
  std::vector<float> result;
  std::vector<Placed> placed;
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < riders.size(); ++i) {
    result.push_back(riders[i].across);
    if (riders[i].fixed)
      placed.push_back({riders[i].along, riders[i].across, riders[i].speed});
    else
      order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t x, std::size_t y) { return riders[x].along > riders[y].along; });
  for (std::size_t i : order) {
    const Rider& rider = riders[i];
    float wish = rider.wants;
    if (rider.follows) {
      const Placed* wheel = wheelAhead(placed, rider.along);
      if (wheel && rider.speed - wheel->speed < overtaking) wish = wheel->across + shelter;
    }
    const float target = nearestFree(wish, rider.across, blockersOf(placed, rider), half);
    result[i] = target;
    placed.push_back({rider.along, target, rider.speed});
  }
  return result;
}

float BunchLayout::nearestFree(float wish, float now, const std::vector<float>& blockers, float half) {
  const float clamped = std::clamp(wish, -half, half);
  if (isFree(clamped, blockers)) return clamped;
  std::vector<float> candidates{-half, half};
  for (float b : blockers) {
    candidates.push_back(b - width);
    candidates.push_back(b + width);
  }
  std::optional<float> best;
  for (float c : candidates) {
    if (std::fabs(c) > half + edge || !isFree(c, blockers)) continue;
    if (!best) {
      best = c;
      continue;
    }
    const float dc = std::fabs(c - clamped);
    const float db = std::fabs(*best - clamped);
    if (std::fabs(dc - db) > tie ? dc < db : std::fabs(c - now) < std::fabs(*best - now)) best = c;
  }
  return best.value_or(clamped);
}

}  // namespace tavik
