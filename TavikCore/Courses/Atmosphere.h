#pragma once
// Everything the renderer needs to light and colour one moment of a ride:
// sky, sun or moon, ambient light, fog, clouds, stars, lamps, water, bloom,
// rain and dust. Presets per time of day on Earth and on Mars, with the
// weather applied on top. Colours are linear RGB and may exceed 1.
#include <cstdint>
#include <optional>

#include "TavikCore/Course/TimeOfDay.h"
#include "TavikCore/Course/Weather.h"
#include "TavikCore/Ride/PortableSimd.h"

namespace tavik {

struct Atmosphere {
  using Color = SIMD3<float>;
  using Vector = SIMD3<float>;

  Color zenith;
  Color horizon;
  Color ground;
  Color glow;
  Vector sunDir;  // toward the sun, or the moon at night; y is up
  Color sunColor;
  Color disc;
  float discRadius = 0;  // radians
  float discStyle = 0;   // 0 plain, up to 1 striped, above 1.5 the moon's face
  Color ambSky;
  Color ambGround;
  float fogDensity = 0;  // per metre
  float fogFalloff = 0;
  float fogMax = 0;
  float stars = 0;
  float clouds = 0;
  Color cloudLit;
  Color cloudDark;
  float aurora = 0;
  float night = 0;  // 0 full day, 1 night
  Color lampColor;
  float wet = 0;
  float rain = 0;
  Color water;
  float bloomThreshold = 0;
  float bloomIntensity = 0;
  float headlight = 0;
  bool lightning = false;
  Color disc2{0, 0, 0};
  float disc2Radius = 0;  // 0: no second moon
  Vector disc2Dir{0, 1, 0};
  float dust = 0;
  float shadowBake = 1;
  float waterGlow = 0;
  float waterFlow = 1;
  float fogNear = 0;  // metres
  std::optional<Color> fogColor;

  // The preset of a time on Earth (or on Mars), with the weather applied.
  static Atmosphere make(TimeOfDay time, Weather weather, float azimuth, bool snowy, bool mars);
  static Atmosphere makeMars(TimeOfDay time, Weather weather, float azimuth);
  void addWeather(Weather weather, bool mars);
  void addRain();
  void addDustStorm();

  // A 24-bit sRGB colour 0xRRGGBB in linear light, times `k`.
  static Color lin(std::uint32_t rgb, float k = 1);
  // The unit vector at an azimuth (0 along -z, pi/2 along +x) and elevation.
  static Vector direction(float azimuth, float elevation);

  friend bool operator==(const Atmosphere&, const Atmosphere&) = default;
};

}  // namespace tavik
