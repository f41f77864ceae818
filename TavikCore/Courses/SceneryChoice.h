#pragma once
// The vocabulary of scenery: biomes, times of day, weathers, and the rider's
// loose choice of world, time and weather, each of which may be automatic.
#include <optional>
#include <string>

#include "TavikCore/Model/Biome.h"
#include "TavikCore/Model/TimeOfDay.h"
#include "TavikCore/Model/Weather.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

enum class WorldChoice { auto_, tour, coast, village, forest, desert, alpine, snow, city, grid, mars };
enum class TimeChoice { auto_, sunrise, day, sunset, night };
enum class WeatherChoice { auto_, clear, rain };

inline std::optional<Biome> biomeFrom(std::int64_t raw) {
  if (raw < 0 || raw > 8) return std::nullopt;
  return static_cast<Biome>(raw);
}

struct SceneryChoice {
  WorldChoice world = WorldChoice::auto_;
  TimeChoice time = TimeChoice::auto_;
  WeatherChoice weather = WeatherChoice::auto_;

  JSONValue toJSON() const;
  // All three keys are required; a missing key or an unknown text fails.
  static SceneryChoice fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const SceneryChoice&, const SceneryChoice&) = default;
};

template <>
struct EnumTraits<TimeOfDay> {
  static constexpr std::string_view what = "time of day";
  static constexpr std::array<EnumCase<TimeOfDay>, 4> cases{{{TimeOfDay::sunrise, "sunrise"},
                                                             {TimeOfDay::day, "day"},
                                                             {TimeOfDay::sunset, "sunset"},
                                                             {TimeOfDay::night, "night"}}};
};

template <>
struct EnumTraits<Weather> {
  static constexpr std::string_view what = "weather";
  static constexpr std::array<EnumCase<Weather>, 2> cases{
      {{Weather::clear, "clear"}, {Weather::rain, "rain"}}};
};

template <>
struct EnumTraits<WorldChoice> {
  using W = WorldChoice;
  static constexpr std::string_view what = "world choice";
  static constexpr std::array<EnumCase<W>, 11> cases{{{W::auto_, "auto"},
                                                      {W::tour, "tour"},
                                                      {W::coast, "coast"},
                                                      {W::village, "village"},
                                                      {W::forest, "forest"},
                                                      {W::desert, "desert"},
                                                      {W::alpine, "alpine"},
                                                      {W::snow, "snow"},
                                                      {W::city, "city"},
                                                      {W::grid, "grid"},
                                                      {W::mars, "mars"}}};
};

template <>
struct EnumTraits<TimeChoice> {
  using T = TimeChoice;
  static constexpr std::string_view what = "time choice";
  static constexpr std::array<EnumCase<T>, 5> cases{{{T::auto_, "auto"},
                                                     {T::sunrise, "sunrise"},
                                                     {T::day, "day"},
                                                     {T::sunset, "sunset"},
                                                     {T::night, "night"}}};
};

template <>
struct EnumTraits<WeatherChoice> {
  using W = WeatherChoice;
  static constexpr std::string_view what = "weather choice";
  static constexpr std::array<EnumCase<W>, 3> cases{
      {{W::auto_, "auto"}, {W::clear, "clear"}, {W::rain, "rain"}}};
};

}  // namespace tavik
