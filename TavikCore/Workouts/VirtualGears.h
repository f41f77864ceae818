#pragma once
// Virtual gears: 22 gears with a fixed development each, turning the rider's
// cadence, the road grade and the mass into the power the trainer asks for.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

// Where whole numbers are remembered between runs (the user defaults).
struct IntegerDefaults {
  virtual ~IntegerDefaults() = default;
  virtual std::optional<std::int64_t> integer(std::string_view key) const = 0;
  virtual void setInteger(std::string_view key, std::int64_t value) = 0;
};

struct VirtualGears {
  static constexpr std::int64_t count = 22;
  static constexpr std::int64_t start = 11;
  static constexpr std::string_view savedKey = "tavik.gear";

  std::int64_t gear = start;  // not limited when set; shifting holds it within 1...22

  // Metres a pedal turn, gear 1 to 22: 2.1 m to 9.9 m in a geometric series.
  static const std::array<double, 22>& development();

  bool isEasiest() const { return gear < 2; }
  bool isHardest() const { return gear >= count; }
  std::string title() const { return std::to_string(gear); }

  void up();
  void down();
  void shift(std::int64_t by);

  // Metres a second at `cadence` rpm; a gear out of range uses gear 1 or 22.
  double speed(double cadence) const { return speed(gear, cadence); }
  static double speed(std::int64_t gear, double cadence);
  // Watts to hold at `cadence` on `grade` percent for `mass` kg, limited to
  // floor...ceiling (the ceiling wins when they cross).
  double target(double cadence, double grade, double mass, double drag, double floor, double ceiling) const;
  // +1 or -1 for a change of five gears or more, none for less.
  static std::optional<std::int64_t> direction(std::int64_t from, std::int64_t to);

  // The remembered gear, limited to 1...22; 11 when none is remembered.
  static std::int64_t saved(const IntegerDefaults& defaults);
  static void save(IntegerDefaults& defaults, std::int64_t gear);

  JSONValue toJSON() const;
  static VirtualGears fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const VirtualGears&, const VirtualGears&) = default;
};

}  // namespace tavik
