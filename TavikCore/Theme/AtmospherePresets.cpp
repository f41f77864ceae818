// The sky presets for every time of day, on Earth and on Mars, and the
// weather laid over them.
#include "TavikCore/Theme/Atmosphere.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavik {

namespace {

using Vec3 = Atmosphere::Vec3;

// A colour as the presets write it: 0xRRGGBB times a brightness.
struct Tint {
  std::uint32_t rgb = 0;
  float k = 1;
  Vec3 color() const { return Atmosphere::lin(rgb, k); }
};

constexpr Tint white{0xFFFFFF, 1};

struct Preset {
  Tint zenith, horizon, ground, glow;
  float azimuthOffset, elevation;
  Tint sunColor, disc;
  float discRadius, discStyle;
  Tint ambSky, ambGround;
  float fogDensity, fogFalloff, fogMax, stars, clouds;
  Tint cloudLit, cloudDark;
  float night;
  Tint lampColor, water;
  float bloomThreshold, bloomIntensity, headlight;
};

// Sunrise, day, sunset, night.
constexpr std::array<Preset, 4> earth{{
    {{0x3E63B8},
     {0xFFC4A6},
     {0x6A6E92},
     {0xFFE2B8},
     0.25f,
     0.11f,
     {0xFFD2B4, 1.4f},
     {0xFFF0CC, 3.4f},
     0.08f,
     1,
     {0x9AB4F0, 0.6f},
     {0x8A7480, 0.38f},
     0.0052f,
     0.03f,
     0.9f,
     0.05f,
     0.4f,
     {0xFFD6C8},
     {0x8A86B8},
     0.25f,
     {0xFFD7A0, 1.2f},
     {0x2A5C8C},
     0.95f,
     0.6f,
     0.2f},
    {{0x2C78E0},
     {0xCFE8FF},
     {0x8A9AB0},
     {0xFFF6E0},
     0.9f,
     0.85f,
     {0xFFF2DC, 1.7f},
     {0xFFFFF4, 6},
     0.05f,
     0,
     {0xA6C8FF, 0.62f},
     {0x8C7E6C, 0.32f},
     0.00022f,
     0.0028f,
     0.92f,
     0,
     0.55f,
     white,
     {0xB4C2DA},
     0,
     white,
     {0x0E6C9A},
     1.05f,
     0.45f,
     0},
    {{0x170A3A},
     {0xFF6E5A},
     {0x2A0F35},
     {0xFFB04A},
     0,
     0.10f,
     {0xFF9A66, 1.55f},
     {0xFFD77A, 3.2f},
     0.095f,
     1,
     {0x7A48B0, 0.55f},
     {0x4A2238, 0.42f},
     0.00042f,
     0.0035f,
     0.97f,
     0.35f,
     0.35f,
     {0xFF8FA0},
     {0x4A2050},
     0.55f,
     {0xFFB46A, 1.6f},
     {0x0E2A5A},
     0.92f,
     0.85f,
     0.25f},
    {{0x02030E},
     {0x16224E},
     {0x05060F},
     {0x7C92FF},
     -0.45f,
     0.42f,
     {0x92A8FF, 0.55f},
     {0xEEF2FF, 2.6f},
     0.055f,
     2,
     {0x30448A, 0.42f},
     {0x0C0C1E, 0.25f},
     0.00045f,
     0.0035f,
     0.97f,
     1,
     0.2f,
     {0x5A6AA8},
     {0x0A0E22},
     1,
     {0xFFB061, 2},
     {0x060A1E},
     0.8f,
     1.0f,
     1.4f},
}};

// Twilight (sunrise and sunset differ only in the sun's azimuth), day, night.
constexpr std::array<Preset, 3> mars{{
    {{0x2A2232},
     {0xB08A72},
     {0x4A2A1C},
     {0x6A8ED8, 1.3f},
     0.2f,
     0.08f,
     {0xE8D8C8, 1.1f},
     {0xFFFFFF, 4},
     0.03f,
     0,
     {0x7A6A80, 0.5f},
     {0x4A2A20, 0.35f},
     0.0008f,
     0.004f,
     0.95f,
     0.5f,
     0.1f,
     {0xC8B8C8},
     {0x4A3A48},
     0.5f,
     {0xFFB070, 1.6f},
     {0x2A1A20},
     0.92f,
     0.8f,
     0.5f},
    {{0xB07A4E},
     {0xE8B98A},
     {0x8A4A2C},
     {0xFFE6C8},
     0.8f,
     0.8f,
     {0xFFF0DC, 1.45f},
     {0xFFFFFF, 6},
     0.028f,
     0,
     {0xD9A070, 0.5f},
     {0x7A4028, 0.3f},
     0.00055f,
     0.003f,
     0.93f,
     0.12f,
     0.12f,
     {0xF2D6B8},
     {0xB08060},
     0,
     {0xFFC070},
     {0x4A2A1A},
     1.05f,
     0.45f,
     0},
    {{0x010104},
     {0x100A10},
     {0x060304},
     {0x5A5A7A},
     -0.4f,
     0.5f,
     {0xA0A8C0, 0.4f},
     {0xC8C0B8, 2.2f},
     0.012f,
     2,
     {0x30304A, 0.35f},
     {0x0C0608, 0.25f},
     0.0004f,
     0.003f,
     0.96f,
     1.6f,
     0,
     {0x303040},
     {0x080810},
     1,
     {0xFFB070, 2.2f},
     {0x060406},
     0.8f,
     1.0f,
     1.5f},
}};

Atmosphere fromPreset(const Preset& p, float azimuth) {
  Atmosphere a;
  a.zenith = p.zenith.color();
  a.horizon = p.horizon.color();
  a.ground = p.ground.color();
  a.glow = p.glow.color();
  a.sunDir = Atmosphere::direction(azimuth + p.azimuthOffset, p.elevation);
  a.sunColor = p.sunColor.color();
  a.disc = p.disc.color();
  a.discRadius = p.discRadius;
  a.discStyle = p.discStyle;
  a.ambSky = p.ambSky.color();
  a.ambGround = p.ambGround.color();
  a.fogDensity = p.fogDensity;
  a.fogFalloff = p.fogFalloff;
  a.fogMax = p.fogMax;
  a.stars = p.stars;
  a.clouds = p.clouds;
  a.cloudLit = p.cloudLit.color();
  a.cloudDark = p.cloudDark.color();
  a.night = p.night;
  a.lampColor = p.lampColor.color();
  a.water = p.water.color();
  a.bloomThreshold = p.bloomThreshold;
  a.bloomIntensity = p.bloomIntensity;
  a.headlight = p.headlight;
  a.shadowBake = 1;
  a.waterFlow = 1;
  return a;
}

Vec3 mixed(Vec3 a, Vec3 b, float f) {
  return a + (b - a) * f;
}

}  // namespace

Atmosphere::Vec3 Atmosphere::direction(float azimuth, float elevation) {
  const float ce = std::cos(elevation);
  const Vec3 v{std::sin(azimuth) * ce, std::sin(elevation), -std::cos(azimuth) * ce};
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / length, v.y / length, v.z / length};
}

Atmosphere Atmosphere::make(TimeOfDay time, Weather weather, float azimuth, bool snowy, bool mars) {
  if (mars) return makeMars(time, weather, azimuth);
  Atmosphere a = fromPreset(earth[static_cast<std::size_t>(time)], azimuth);
  if (time == TimeOfDay::night && snowy) a.aurora = 1;
  a.addWeather(weather, false);
  return a;
}

Atmosphere Atmosphere::makeMars(TimeOfDay time, Weather weather, float azimuth) {
  const std::size_t column = time == TimeOfDay::day ? 1 : time == TimeOfDay::night ? 2 : 0;
  Preset p = tavik::mars[column];
  if (time == TimeOfDay::sunset) p.azimuthOffset = 0;
  Atmosphere a = fromPreset(p, azimuth);
  if (time == TimeOfDay::night) {
    a.disc2 = lin(0xD8D0C8, 2.4f);
    a.disc2Radius = 0.02f;
    a.disc2Dir = direction(azimuth + 1.1f, 0.62f);
  }
  a.addWeather(weather, true);
  return a;
}

void Atmosphere::addWeather(Weather weather, bool mars) {
  if (weather != Weather::rain) return;
  if (mars)
    addDustStorm();
  else
    addRain();
}

void Atmosphere::addRain() {
  const float n = night;
  const float t = std::clamp((n - 0.55f) / 0.45f, 0.0f, 1.0f);
  const Vec3 grey = mixed(lin(0x5E6678, 1), lin(0x0C1020, 1), t);
  zenith = mixed(zenith, grey * 0.8f, 0.75f);
  horizon = mixed(horizon, grey * 1.25f, 0.65f);
  ambSky = mixed(ambSky, grey * 1.2f, 0.5f);
  cloudLit = mixed(cloudLit, grey * 1.4f, 0.7f);
  cloudDark = grey * 0.55f;
  glow = glow * 0.35f;
  disc = disc * 0.12f;
  sunColor = sunColor * 0.42f;
  fogDensity *= 2.6f;
  fogFalloff *= 0.6f;
  stars = 0;
  clouds = 1;
  aurora = 0;
  wet = 1;
  rain = 1;
  lightning = n >= 0.5f;
  night = std::max(0.6f, n);
  headlight = std::max(0.8f, headlight);
  bloomThreshold = std::min(0.9f, bloomThreshold);
}

void Atmosphere::addDustStorm() {
  constexpr std::uint32_t rust = 0xC27A42;
  zenith = mixed(zenith, lin(rust, 0.7f), 0.85f);
  horizon = mixed(horizon, lin(rust, 1.1f), 0.85f);
  ground = lin(rust, 0.5f);
  ambSky = mixed(ambSky, lin(rust, 1.2f), 0.7f);
  sunColor = mixed(sunColor, lin(rust, 1.6f), 0.5f) * 0.8f;
  cloudLit = lin(rust, 1.3f);
  cloudDark = lin(rust, 0.6f);
  glow = glow * 0.3f;
  disc = disc * 0.25f;
  fogDensity *= 4.5f;
  fogFalloff *= 0.5f;
  fogMax = 0.99f;
  stars = 0;
  clouds = 0.6f;
  dust = 1;
  night = std::max(0.5f, night);
  headlight = std::max(0.7f, headlight);
  disc2Radius = 0;
}

}  // namespace tavik
