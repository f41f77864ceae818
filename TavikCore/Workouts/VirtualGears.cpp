#include "TavikCore/Workouts/VirtualGears.h"

#include <algorithm>
#include <cmath>

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

std::int64_t limited(std::int64_t gear) {
  return std::clamp<std::int64_t>(gear, 1, VirtualGears::count);
}

}  // namespace

const std::array<double, 22>& VirtualGears::development() {
  static const std::array<double, 22> table = [] {
    std::array<double, 22> out{};
    for (int i = 0; i < 22; ++i) out[i] = 2.1 * std::pow(33.0 / 7.0, i / 21.0);
    return out;
  }();
  return table;
}

void VirtualGears::up() {
  gear = std::min(gear + 1, count);
}
void VirtualGears::down() {
  gear = std::max(gear - 1, std::int64_t{1});
}

void VirtualGears::shift(std::int64_t by) {
  // Limited before adding, so no step can overflow.
  by = std::clamp<std::int64_t>(by, -2 * count, 2 * count);
  gear = limited(std::clamp<std::int64_t>(gear, -2 * count, 2 * count) + by);
}

double VirtualGears::speed(std::int64_t gear, double cadence) {
  return std::max(0.0, cadence) / 60 * development()[static_cast<std::size_t>(limited(gear) - 1)];
}

double VirtualGears::target(double cadence, double grade, double mass, double drag, double floor,
                            double ceiling) const {
  const double v = speed(cadence);
  if (!(v > 0.3)) return floor;
  const double theta = std::atan(grade / 100);
  const double power =
      (drag * 0.196 * v * v + mass * 9.81 * (0.004 * std::cos(theta) + std::sin(theta))) * v / 0.97;
  return std::min(std::max(power, floor), ceiling);
}

std::optional<std::int64_t> VirtualGears::direction(std::int64_t from, std::int64_t to) {
  const double change = static_cast<double>(to) - static_cast<double>(from);
  if (change >= 5) return 1;
  if (change <= -5) return -1;
  return std::nullopt;
}

std::int64_t VirtualGears::saved(const IntegerDefaults& defaults) {
  auto stored = defaults.integer(savedKey);
  return stored ? limited(*stored) : start;
}

void VirtualGears::save(IntegerDefaults& defaults, std::int64_t gear) {
  defaults.setInteger(savedKey, gear);
}

JSONValue VirtualGears::toJSON() const {
  return JSONValue::object({{"gear", JSONValue::number(static_cast<double>(gear))}});
}

VirtualGears VirtualGears::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  return VirtualGears{f.integer("gear")};
}

}  // namespace tavik
