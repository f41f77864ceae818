// The raw names of the small enumerations that map files spell out.
#include <array>

#include "TavikCore/Model/Biome.h"
#include "TavikCore/Model/TimeOfDay.h"
#include "TavikCore/Model/Weather.h"

namespace tavik {

namespace {

constexpr std::array<std::string_view, 4> timeNames{"sunrise", "day", "sunset", "night"};
constexpr std::array<std::string_view, 2> weatherNames{"clear", "rain"};
constexpr std::array<std::string_view, 9> biomeNames{"coast", "village", "forest", "desert", "alpine",
                                                     "snow",  "city",    "grid",   "mars"};

template <class Enum, std::size_t N>
std::optional<Enum> named(const std::array<std::string_view, N>& names, std::string_view raw) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == raw) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view rawName(TimeOfDay time) {
  return timeNames[static_cast<std::size_t>(time)];
}
std::optional<TimeOfDay> timeOfDayNamed(std::string_view raw) {
  return named<TimeOfDay>(timeNames, raw);
}

std::string_view rawName(Weather weather) {
  return weatherNames[static_cast<std::size_t>(weather)];
}
std::optional<Weather> weatherNamed(std::string_view raw) {
  return named<Weather>(weatherNames, raw);
}

std::string_view fileName(Biome biome) {
  return biomeNames[static_cast<std::size_t>(biome)];
}
std::optional<Biome> biomeNamed(std::string_view name) {
  return named<Biome>(biomeNames, name);
}

}  // namespace tavik
