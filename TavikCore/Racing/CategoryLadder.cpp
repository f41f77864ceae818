#include "TavikCore/Racing/CategoryLadder.h"

#include <algorithm>

namespace tavik {

std::int64_t CategoryLadder::points(std::int64_t place, std::int64_t field) {
  if (field < 2 || place < 1 || place > 3 || place >= field) return 0;
  const std::int64_t deduction = field >= 8 ? 0 : field >= 5 ? 1 : 2;
  return std::max<std::int64_t>(podiumPoints[place - 1] - deduction, 0);
}

RiderCategory CategoryLadder::category(const RacingRecord& record, RiderCategory placement) {
  RiderCategory c = placement;
  if (auto promoted = record.highestPromotion()) c = RiderCategories::higher(*promoted, placement);
  while (auto next = RiderCategories::up(c)) {
    auto it = record.points.find(std::string(rawValue(c)));
    if (it == record.points.end() || it->second < pointsToPromotion) break;
    c = *next;
  }
  return c;
}

RiderCategory CategoryLadder::byPower(RiderCategory from, double best20, double best5, double weightKg) {
  RiderCategory c = from;
  while (RiderCategories::isOutOf(c, best20, best5, weightKg)) c = *RiderCategories::up(c);
  return c;
}

CategoryLadder::Applied CategoryLadder::apply(RacingRecord record, RiderCategory placement,
                                              std::int64_t points, std::optional<RiderCategory> pointsIn,
                                              double best20, double best5, std::optional<double> weightKg,
                                              double date) {
  const RiderCategory before = category(record, placement);
  if (points > 0 && pointsIn) record.points[std::string(rawValue(*pointsIn))] += points;
  RiderCategory reached = category(record, placement);
  if (weightKg && *weightKg > 0) reached = byPower(reached, best20, best5, *weightKg);
  if (RiderCategories::less(before, reached))
    record.promoted.try_emplace(std::string(rawValue(reached)), date);
  const RiderCategory after = category(record, placement);
  return {std::move(record), before, after};
}

}  // namespace tavik
