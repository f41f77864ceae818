#pragma once
// The values a scene's sky, sun, fog, light and weather are drawn with.
// Colours are linear light; directions are unit vectors.
#include <cstdint>
#include <optional>

#include "TavikCore/Model/TimeOfDay.h"
#include "TavikCore/Model/Weather.h"
#include "TavikCore/Models/Vec3f.h"

namespace tavik {

struct Atmosphere {
  using Vec3 = Vec3f;

  Vec3 zenith{};
  Vec3 horizon{};
  Vec3 ground{};
  Vec3 glow{};
  Vec3 sunDir{0, 1, 0};  // toward the sun
  Vec3 sunColor{};
  Vec3 disc{};
  float discRadius = 0;
  float discStyle = 0;
  Vec3 ambSky{};
  Vec3 ambGround{};
  float fogDensity = 0;
  float fogFalloff = 0;
  float fogMax = 0;
  float stars = 0;
  float clouds = 0;
  Vec3 cloudLit{};
  Vec3 cloudDark{};
  float aurora = 0;
  float night = 0;
  Vec3 lampColor{};
  float wet = 0;
  float rain = 0;
  Vec3 water{};
  float bloomThreshold = 0;
  float bloomIntensity = 0;
  float headlight = 0;
  bool lightning = false;
  Vec3 disc2{};
  float disc2Radius = 0;
  Vec3 disc2Dir{0, 1, 0};
  float dust = 0;
  float shadowBake = 1;
  float waterGlow = 0;
  float waterFlow = 1;
  float fogNear = 0;
  std::optional<Vec3> fogColor;

  // The preset of a time of day on Earth (or on Mars), with the weather on top.
  static Atmosphere make(TimeOfDay time, Weather weather, float azimuth, bool snowy, bool mars);
  static Atmosphere makeMars(TimeOfDay time, Weather weather, float azimuth);
  // Weather changes a preset in place, once: rain on Earth, a dust storm on Mars.
  void addWeather(Weather weather, bool mars);
  void addRain();
  void addDustStorm();
  // The unit vector at an azimuth (0 along -z, pi/2 along +x) and an elevation, radians.
  static Vec3 direction(float azimuth, float elevation);

  // A colour 0xRRGGBB in linear light (the sRGB transfer undone), times `scale`.
  static Vec3 lin(std::uint32_t colour, float scale);
  // a at t of 0 or less, b at 1 or more, and between them each value blended.
  static Atmosphere mix(const Atmosphere& a, const Atmosphere& b, float t);

  friend bool operator==(const Atmosphere&, const Atmosphere&) = default;
};

}  // namespace tavik
