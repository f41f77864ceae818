#pragma once
// How riders move up the categories: podium points banked per category, and
// promotion by recent power.
#include <array>
#include <cstdint>
#include <optional>

#include "TavikCore/Racing/RacingRecord.h"

namespace tavik {

struct CategoryLadder {
  static constexpr std::int64_t pointsToPromotion = 10;
  static constexpr std::array<std::int64_t, 3> podiumPoints{3, 2, 1};
  static constexpr double window = 5'184'000;  // seconds of past rides whose best powers count
  static constexpr std::int64_t pointXP = 10;
  static constexpr std::int64_t promotionXP = 200;

  struct Applied {
    RacingRecord record;
    RiderCategory before;
    RiderCategory after;
  };

  // Category points of a 1-based place in a field of `field` riders.
  static std::int64_t points(std::int64_t place, std::int64_t field);
  // Never below the placement nor below a category once promoted to.
  static RiderCategory category(const RacingRecord& record, RiderCategory placement);
  static RiderCategory byPower(RiderCategory from, double best20, double best5, double weightKg);
  static Applied apply(RacingRecord record, RiderCategory placement, std::int64_t points,
                       std::optional<RiderCategory> pointsIn, double best20, double best5,
                       std::optional<double> weightKg, double date);
};

}  // namespace tavik
