#pragma once
// The racing card's view of a rider: category, banked points and the power
// limits of the category.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikCore/Racing/RacingRecord.h"

namespace tavik {

struct CategoryStatus {
  RiderCategory category = RiderCategory::d;
  std::int64_t points = 0;
  std::optional<RiderCategory> next;
  std::optional<double> wkg20;
  std::optional<double> wkg5;
  std::optional<std::int64_t> watts20;
  std::optional<std::int64_t> watts5;

  CategoryStatus() = default;
  CategoryStatus(const RacingRecord& record, RiderCategory placement, double weightKg);

  double fraction() const;
  std::optional<std::string> pointsLine() const;
  std::optional<std::string> powerLine() const;
  std::string summary() const;

  friend bool operator==(const CategoryStatus&, const CategoryStatus&) = default;
};

}  // namespace tavik
