#pragma once
#include <optional>
#include <string_view>

namespace tavik {

// The weathers a route can be ridden in, in their fixed order.
enum class Weather { clear, rain };

std::string_view rawName(Weather weather);
// The weather a raw name stands for; any other text gives nothing.
std::optional<Weather> weatherNamed(std::string_view raw);

}  // namespace tavik
