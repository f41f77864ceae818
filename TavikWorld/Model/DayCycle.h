#pragma once
// The time of day passing during a ride: one whole day every 75 minutes of
// riding, sunrise at minute 0, the sun highest at 27, sunset at 60 and the
// moon from 62.5 to 73. A minute becomes a full atmosphere by blending the
// four time-of-day presets and moving the sun or moon along a fixed arc.
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "TavikCore/Model/TimeOfDay.h"
#include "TavikCore/Model/Weather.h"
#include "TavikCore/Theme/Atmosphere.h"
#include "TavikCore/Theme/MapTheme.h"

namespace tavik {

class WorldModel;

struct DayCycle {
  // A monotone cubic through points of increasing x, running straight on
  // with the end tangents beyond them.
  struct Curve {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<double> ms;

    explicit Curve(const std::vector<std::pair<double, double>>& points);
    double operator()(double x) const;
  };

  using Weights = std::array<float, 4>;  // sunrise, day, sunset, night

  std::vector<Atmosphere> presets;
  Weather weather = Weather::clear;
  bool mars = false;
  float rise = 0;
  Vec3f bakedSun{0, 1, 0};

  DayCycle(TimeOfDay time, Weather weather, float azimuth, bool snowy, bool mars, bool shared, Vec3f bakedSun,
           const std::optional<MapTheme>& theme);

  // The cycle of a world: its start azimuth, plan and design's theme, with
  // shadows baked for its own sun.
  DayCycle(const WorldModel& world, bool shared);

  static double wrap(double minute);
  static double startMinute(TimeOfDay time);
  // The minute every rider of a network ride shows at the same wall-clock second.
  static double sharedMinute(double unixTime);
  static Weights weights(double minute);
  // Warm gives sunrise and sunset more of the day's share, cool less.
  static std::pair<Weights, Weights> warmCool(const Weights& w);
  // The sun's (or moon's) azimuth along its arc, before `rise` is added.
  static double arcAzimuth(double minute);

  Atmosphere atmosphere(double minute) const;
};

// The blend of the first four presets by weights: continuous values summed,
// the rest taken from the heaviest preset (the earlier on a tie).
Atmosphere blendAtmospheres(const std::vector<Atmosphere>& presets, const DayCycle::Weights& w);

}  // namespace tavik
