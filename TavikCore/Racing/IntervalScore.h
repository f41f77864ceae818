#pragma once
// One scored rep of a structured workout and its grade in stars.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct IntervalScore {
  std::int64_t rep = 0;
  double onTarget = 0;  // share of the rep on target, 0 to 1
  std::optional<std::string> label;
  std::optional<double> seconds;
  std::optional<double> target;
  std::optional<double> avgPower;
  std::optional<double> peakPower;
  std::optional<double> avgCadence;
  std::optional<double> avgHR;
  std::optional<std::int64_t> cadenceTarget;
  std::optional<double> cadenceOn;
  std::optional<bool> free;
  std::optional<double> endedAt;

  int stars() const;

  // Absent fields are left out; "rep" and "onTarget" are required.
  JSONValue json() const;
  static IntervalScore read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const IntervalScore&, const IntervalScore&) = default;
};

}  // namespace tavik
