#pragma once
// What the rider is shown for biomes, times of day, weathers and the scenery
// choices: titles (looked up through `tr` where the text is the game's own)
// and the names of the icons beside them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Courses/SceneryChoice.h"

namespace tavik {

inline constexpr std::size_t biomeCount = 9;

// The plain English name, also the title's lookup key.
std::string_view name(Biome biome);
std::string title(Biome biome);
bool hasWater(Biome biome);
inline bool isMars(Biome biome) {
  return biome == Biome::mars;
}

std::string title(TimeOfDay time);
std::string title(Weather weather);
// Rain on Mars is a dust storm.
std::string title(Weather weather, bool mars);

std::optional<Biome> biome(WorldChoice choice);
std::string title(WorldChoice choice);
std::string_view symbol(WorldChoice choice);

std::optional<TimeOfDay> time(TimeChoice choice);
std::string title(TimeChoice choice);  // not looked up
std::string_view symbol(TimeChoice choice);

std::optional<Weather> weather(WeatherChoice choice);
std::string title(WeatherChoice choice);  // not looked up
std::string_view symbol(WeatherChoice choice);

}  // namespace tavik
