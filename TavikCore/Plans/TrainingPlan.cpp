#include "TavikCore/Plans/TrainingPlan.h"

#include <algorithm>

namespace tavik {

namespace {

using K = PlanKind;
using M = RideMode;

struct KindFacts {
  bool hard;
  std::int64_t least, most;
  std::vector<K> fallbacks;
  std::optional<K> easier;
  std::set<M> races;
};

const KindFacts& facts(K kind) {
  static const std::array<KindFacts, 12> table{{
      {false, 20, 60, {K::endurance}, {}, {M::scratch, M::points, M::chase}},
      {false, 45, 300, {K::tempo, K::recovery}, {}, {M::scratch, M::points, M::chase}},
      {false, 30, 120, {K::sweetSpot, K::endurance}, K::endurance, {M::scratch, M::points, M::chase}},
      {true, 30, 120, {K::threshold, K::tempo}, K::tempo, {M::timeTrial, M::chase, M::scratch}},
      {true, 30, 100, {K::sweetSpot, K::vo2}, K::sweetSpot, {M::timeTrial, M::chase, M::scratch}},
      {true,
       30,
       90,
       {K::anaerobic, K::threshold},
       K::threshold,
       {M::scratch, M::points, M::crit, M::elimination, M::chase}},
      {true,
       30,
       90,
       {K::vo2, K::sprint},
       K::threshold,
       {M::scratch, M::points, M::crit, M::elimination, M::chase}},
      {true, 20, 75, {K::anaerobic, K::cadence}, K::cadence, {M::crit, M::points, M::scratch}},
      {false, 30, 75, {K::endurance, K::recovery}, {}, {M::scratch, M::points, M::chase}},
      {true, 30, 150, {K::sweetSpot, K::threshold}, K::sweetSpot, {M::hillClimb, M::scratch, M::points}},
      {true,
       30,
       120,
       {K::vo2, K::anaerobic, K::threshold},
       K::threshold,
       {M::scratch, M::points, M::crit, M::elimination, M::chase}},
      {true, 20, 75, {}, {}, {M::scratch, M::points, M::chase}},
  }};
  return table[static_cast<std::size_t>(kind)];
}

}  // namespace

bool PlanKinds::isHard(PlanKind kind) {
  return facts(kind).hard;
}

std::pair<std::int64_t, std::int64_t> PlanKinds::range(PlanKind kind) {
  return {facts(kind).least, facts(kind).most};
}

std::vector<PlanKind> PlanKinds::fallbacks(PlanKind kind) {
  return facts(kind).fallbacks;
}

std::optional<PlanKind> PlanKinds::easier(PlanKind kind) {
  return facts(kind).easier;
}

std::set<RideMode> PlanKinds::raceModes(PlanKind kind) {
  return facts(kind).races;
}

std::optional<Workout::Focus> PlanKinds::focus(PlanKind kind) {
  // The focuses are listed in the same order as the kinds, word for word.
  return static_cast<Workout::Focus>(static_cast<int>(kind));
}

std::vector<std::size_t> TrainingPlan::testWeeks() const {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    const auto& s = weeks[i].sessions;
    if (std::any_of(s.begin(), s.end(), [](const PlanSessionSpec& x) { return x.kind == PlanKind::test; }))
      out.push_back(i);
  }
  return out;
}

std::optional<PlanWeek> TrainingPlan::week(std::int64_t index) const {
  if (index < 0 || weeks.empty()) return std::nullopt;
  const auto n = static_cast<std::int64_t>(weeks.size());
  if (repeats) return weeks[static_cast<std::size_t>(index % n)];
  if (index >= n) return std::nullopt;
  return weeks[static_cast<std::size_t>(index)];
}

}  // namespace tavik
