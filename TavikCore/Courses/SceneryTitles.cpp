#include "TavikCore/Courses/SceneryTitles.h"

#include <array>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

struct BiomeText {
  std::string_view name;
  const char* comment;
};

constexpr std::array<BiomeText, biomeCount> biomeTexts{{
    {"Coast", "A kind of country the road runs through: by the sea. Short."},
    {"Countryside", "A kind of country the road runs through: farms and villages. Short."},
    {"Forest", "A kind of country the road runs through. Short."},
    {"Desert", "A kind of country the road runs through. Short."},
    {"Alps", "A kind of country the road runs through: high mountains. Short."},
    {"Snowfields", "A kind of country the road runs through: snow-covered land. Short."},
    {"City", "A kind of country the road runs through. Short."},
    {"Neon Grid", "A kind of country the road runs through: a glowing synthwave grid world. Short."},
    {"Mars", "A kind of country the road runs through: the planet Mars. Short."},
}};

constexpr std::array<std::string_view, 11> worldSymbols{"sparkles",
                                                        "map.fill",
                                                        "beach.umbrella.fill",
                                                        "house.lodge.fill",
                                                        "tree.fill",
                                                        "sun.dust.fill",
                                                        "mountain.2.fill",
                                                        "snowflake",
                                                        "building.2.fill",
                                                        "squareshape.split.3x3",
                                                        "circle.hexagonpath.fill"};
constexpr std::array<std::string_view, 5> timeSymbols{"sparkles", "sunrise.fill", "sun.max.fill",
                                                      "sunset.fill", "moon.stars.fill"};
constexpr std::array<std::string_view, 3> weatherSymbols{"sparkles", "sun.min.fill", "cloud.rain.fill"};

template <class E>
std::size_t at(E value) {
  return static_cast<std::size_t>(value);
}

// The text form with its first letter in upper case.
std::string capitalised(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

}  // namespace

std::string_view name(Biome biome) {
  return biomeTexts[at(biome)].name;
}

std::string title(Biome biome) {
  return tr(biomeTexts[at(biome)].name, biomeTexts[at(biome)].comment);
}

bool hasWater(Biome biome) {
  return biome == Biome::coast || biome == Biome::village || biome == Biome::forest || biome == Biome::alpine;
}

std::string title(TimeOfDay time) {
  static constexpr std::array<std::string_view, 4> keys{"Sunrise", "Day", "Sunset", "Night"};
  return tr(keys[at(time)], "Time of day in the world. Short.");
}

std::string title(Weather weather) {
  return weather == Weather::clear ? tr("Clear", "Weather in the world: no rain. Short.")
                                   : tr("Rain", "Weather in the world. Short.");
}

std::string title(Weather weather, bool mars) {
  if (weather == Weather::rain && mars) return tr("Dust storm", "Weather on Mars (instead of rain). Short.");
  return title(weather);
}

std::optional<Biome> biome(WorldChoice choice) {
  if (choice == WorldChoice::auto_ || choice == WorldChoice::tour) return std::nullopt;
  return static_cast<Biome>(at(choice) - 2);
}

std::string title(WorldChoice choice) {
  if (choice == WorldChoice::auto_) return tr("Auto", "The country to ride in: chosen for you. Short.");
  if (choice == WorldChoice::tour) {
    return tr("Grand Tour", "The country to ride in: a long ride through every kind of country. Short.");
  }
  return title(*biome(choice));
}

std::string_view symbol(WorldChoice choice) {
  return worldSymbols[at(choice)];
}

std::optional<TimeOfDay> time(TimeChoice choice) {
  if (choice == TimeChoice::auto_) return std::nullopt;
  return static_cast<TimeOfDay>(at(choice) - 1);
}

std::string title(TimeChoice choice) {
  return capitalised(rawValue(choice));
}

std::string_view symbol(TimeChoice choice) {
  return timeSymbols[at(choice)];
}

std::optional<Weather> weather(WeatherChoice choice) {
  if (choice == WeatherChoice::auto_) return std::nullopt;
  return static_cast<Weather>(at(choice) - 1);
}

std::string title(WeatherChoice choice) {
  return capitalised(rawValue(choice));
}

std::string_view symbol(WeatherChoice choice) {
  return weatherSymbols[at(choice)];
}

}  // namespace tavik
