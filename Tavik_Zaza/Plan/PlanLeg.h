#pragma once
// One leg of a route or fork as the plan and its profile editor see it.
#include <optional>
#include <string>

namespace tavik {

struct PlanLeg {
  double length = 0;  // metres
  double grade = 0;   // percent
  std::optional<std::string> name;
  std::string kind = "road";  // "sprint" marks a sprint
  friend bool operator==(const PlanLeg&, const PlanLeg&) = default;
};

}  // namespace tavik
