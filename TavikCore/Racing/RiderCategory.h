#pragma once
// The four race categories by power-to-weight, D lowest to A highest.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class RiderCategory { a, b, c, d };

template <>
struct EnumTraits<RiderCategory> {
  static constexpr std::string_view what = "rider category";
  static constexpr std::array<EnumCase<RiderCategory>, 4> cases{
      {{RiderCategory::a, "A"}, {RiderCategory::b, "B"}, {RiderCategory::c, "C"}, {RiderCategory::d, "D"}}};
};

struct RiderCategories {
  // The category a threshold power places a rider in. A weight of 1 kg or
  // less counts as no weight: the power itself is compared.
  static RiderCategory of(double ftp, double weightKg);

  static int rank(RiderCategory c) { return 3 - static_cast<int>(c); }
  static bool less(RiderCategory x, RiderCategory y) { return rank(x) < rank(y); }
  static RiderCategory higher(RiderCategory x, RiderCategory y) { return less(x, y) ? y : x; }
  // W/kg of threshold power that places a rider one category higher; none in A.
  static std::optional<double> ceiling(RiderCategory c);
  // Best 20-minute and 5-minute W/kg limits of the category; none in A.
  static std::optional<double> limit20(RiderCategory c);
  static std::optional<double> limit5(RiderCategory c);
  static std::optional<RiderCategory> up(RiderCategory c);
  // The rider's own category and every one above it, lowest first.
  static std::vector<RiderCategory> raceable(RiderCategory c);
  static bool isOutOf(RiderCategory c, double best20, double best5, double weightKg);
  // Whole seconds of head start in a chase over `km`.
  static std::int64_t chaseHeadStart(RiderCategory c, double km);
  static int chaseFactor(RiderCategory c);
  static char letter(RiderCategory c) { return rawValue(c)[0]; }
};

}  // namespace tavik
