#pragma once
#include <optional>
#include <string_view>

namespace tavik {

// The four times of day a route can be ridden at, in their fixed order.
enum class TimeOfDay { sunrise, day, sunset, night };

std::string_view rawName(TimeOfDay time);
// The time of day a raw name stands for; any other text gives nothing.
std::optional<TimeOfDay> timeOfDayNamed(std::string_view raw);

}  // namespace tavik
