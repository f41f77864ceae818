#include "TavikCore/Racing/CategoryStatus.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Racing/CategoryLadder.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

// Watts rounded up; none when the weight gives no sensible whole number.
std::optional<std::int64_t> wattsUp(double wkg, double weightKg) {
  const double watts = std::ceil(wkg * weightKg);
  if (!std::isfinite(watts) || std::fabs(watts) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(watts);
}

std::string letter(RiderCategory c) {
  return std::string(rawValue(c));
}

}  // namespace

CategoryStatus::CategoryStatus(const RacingRecord& record, RiderCategory placement, double weightKg)
    : category(CategoryLadder::category(record, placement)),
      points(record.pointsIn(category)),
      next(RiderCategories::up(category)),
      wkg20(RiderCategories::limit20(category)),
      wkg5(RiderCategories::limit5(category)) {
  if (wkg20) watts20 = wattsUp(*wkg20, weightKg);
  if (wkg5) watts5 = wattsUp(*wkg5, weightKg);
}

double CategoryStatus::fraction() const {
  return static_cast<double>(std::clamp<std::int64_t>(points, 0, CategoryLadder::pointsToPromotion)) /
         CategoryLadder::pointsToPromotion;
}

std::optional<std::string> CategoryStatus::pointsLine() const {
  if (!next) return std::nullopt;
  return tr("%lld/%lld podium points to Cat %@",
            "Racing card: podium points banked toward the next category.", points,
            CategoryLadder::pointsToPromotion, letter(*next));
}

std::optional<std::string> CategoryStatus::powerLine() const {
  if (!wkg20) return std::nullopt;
  const std::string wkg = Format::number(*wkg20, 1);
  if (!watts20)
    return tr("or 20 min above %@ W/kg", "Racing card: the 20-minute power that promotes, in W/kg.", wkg);
  return tr("or 20 min above %lld W (%@ W/kg)",
            "Racing card: the 20-minute power that promotes, in watts and W/kg.", *watts20, wkg);
}

std::string CategoryStatus::summary() const {
  if (!next || !wkg20)
    return tr("Cat %@ · the top category", "Racing card read aloud for the top category.", letter(category));
  return tr("Cat %@ · %lld/%lld podium points to %@ · or 20 min above %@ W/kg",
            "Racing card read aloud: category, points toward the next and the power that promotes.",
            letter(category), points, CategoryLadder::pointsToPromotion, letter(*next),
            Format::number(*wkg20, 1));
}

}  // namespace tavik
