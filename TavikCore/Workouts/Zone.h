#pragma once
// The seven power zones by share of threshold power, with names and colours.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tavik {

enum class Zone { z1 = 1, z2, z3, z4, z5, z6, z7 };

// Bounds are lower-inclusive: a share exactly on a bound is in the higher
// zone, and a share that compares false with every bound (NaN) is z7.
Zone zoneOf(double pct);
std::optional<Zone> zoneNumbered(std::int64_t number);
inline std::int64_t rawValue(Zone zone) {
  return static_cast<std::int64_t>(zone);
}
// Translated zone name.
std::string name(Zone zone);
// 0xRRGGBB, no alpha.
std::uint32_t hex(Zone zone);
const std::array<Zone, 7>& allZones();

}  // namespace tavik
