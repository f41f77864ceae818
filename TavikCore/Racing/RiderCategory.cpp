#include "TavikCore/Racing/RiderCategory.h"

#include <cmath>

namespace tavik {

RiderCategory RiderCategories::of(double ftp, double weightKg) {
  const double value = weightKg > 1 ? ftp / weightKg : ftp;
  if (value >= 4.0) return RiderCategory::a;
  if (value >= 3.2) return RiderCategory::b;
  if (value >= 2.5) return RiderCategory::c;
  return RiderCategory::d;  // also for a value that is not a number
}

std::optional<double> RiderCategories::ceiling(RiderCategory c) {
  switch (c) {
    case RiderCategory::a:
      return std::nullopt;
    case RiderCategory::b:
      return 4.0;
    case RiderCategory::c:
      return 3.2;
    case RiderCategory::d:
      return 2.5;
  }
  return std::nullopt;
}

std::optional<double> RiderCategories::limit20(RiderCategory c) {
  switch (c) {
    case RiderCategory::a:
      return std::nullopt;
    case RiderCategory::b:
      return 4.2;
    case RiderCategory::c:
      return 3.36;
    case RiderCategory::d:
      return 2.625;
  }
  return std::nullopt;
}

std::optional<double> RiderCategories::limit5(RiderCategory c) {
  switch (c) {
    case RiderCategory::a:
      return std::nullopt;
    case RiderCategory::b:
      return 4.8;
    case RiderCategory::c:
      return 3.84;
    case RiderCategory::d:
      return 3.0;
  }
  return std::nullopt;
}

std::optional<RiderCategory> RiderCategories::up(RiderCategory c) {
  if (c == RiderCategory::a) return std::nullopt;
  return static_cast<RiderCategory>(static_cast<int>(c) - 1);
}

std::vector<RiderCategory> RiderCategories::raceable(RiderCategory c) {
  std::vector<RiderCategory> out{c};
  while (auto next = up(out.back())) out.push_back(*next);
  return out;
}

bool RiderCategories::isOutOf(RiderCategory c, double best20, double best5, double weightKg) {
  const auto l20 = limit20(c);
  const auto l5 = limit5(c);
  if (!l20 || !l5 || !(weightKg > 0)) return false;
  return best20 / weightKg > *l20 || best5 / weightKg > *l5;
}

int RiderCategories::chaseFactor(RiderCategory c) {
  switch (c) {
    case RiderCategory::a:
      return 0;
    case RiderCategory::b:
      return 9;
    case RiderCategory::c:
      return 18;
    case RiderCategory::d:
      return 28;
  }
  return 0;
}

std::int64_t RiderCategories::chaseHeadStart(RiderCategory c, double km) {
  return static_cast<std::int64_t>(std::round(km * chaseFactor(c)));
}

}  // namespace tavik
