// A theme's look, a zone and an indoor space written over an atmosphere.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "TavikCore/Theme/Atmosphere.h"
#include "TavikCore/Theme/MapTheme.h"

namespace tavik {

namespace {

using Vec3 = Atmosphere::Vec3;

Vec3 lin(std::uint32_t colour) {
  return Atmosphere::lin(colour, 1);
}

Vec3 scaled(const Vec3& v, double k) {
  return v * static_cast<float>(k);
}

float largest(const Vec3& v) {
  return std::max({v.x, v.y, v.z});
}

// A colour's hue at full strength: divided by its largest channel.
Vec3 hueOf(const Vec3& v) {
  return scaled(v, 1.0 / std::max(largest(v), 0.0001f));
}

float fogDensity(double distance) {
  return static_cast<float>(3.0 / std::max(10.0, distance));
}

void applySkyAndFog(const MapTheme& theme, Atmosphere& a) {
  if (theme.sky.zenith) a.zenith = lin(*theme.sky.zenith);
  if (const auto h = theme.sky.horizon ? theme.sky.horizon : theme.fog.color) {
    a.horizon = lin(*h);
    a.ground = scaled(lin(*h), 0.35);
  }
  if (theme.sky.horizon && theme.fog.color) {
    a.fogColor = lin(*theme.fog.color);
    a.ground = scaled(lin(*theme.fog.color), 0.35);
  }
  if (theme.fog.near) a.fogNear = static_cast<float>(*theme.fog.near);
  if (theme.water.flow) a.waterFlow = static_cast<float>(*theme.water.flow);
  if (theme.sky.stars) a.stars = *theme.sky.stars ? std::max(1.0f, a.stars) : 0.0f;
}

void applySun(const MapTheme::Sun& sun, Atmosphere& a) {
  if (sun.color || sun.strength) {
    const Vec3 colour = sun.color ? lin(*sun.color) : hueOf(a.sunColor);
    const double s = sun.strength.value_or(1);
    a.sunColor = scaled(colour, s);
    if (sun.color) {
      a.disc = scaled(colour, 3);
      a.glow = scaled(scaled(colour, 0.25), std::min(1.0, s));
    }
  }
  if (sun.height || sun.from) {
    const double e = sun.height ? *sun.height * std::numbers::pi / 180
                                : std::asin(std::clamp(static_cast<double>(a.sunDir.y), -1.0, 1.0));
    const double az = sun.from
                          ? *sun.from * std::numbers::pi / 180
                          : std::atan2(static_cast<double>(a.sunDir.x), -static_cast<double>(a.sunDir.z));
    const double x = std::sin(az) * std::cos(e), y = std::sin(e), z = -std::cos(az) * std::cos(e);
    const double length = std::sqrt(x * x + y * y + z * z);
    a.sunDir = {static_cast<float>(x / length), static_cast<float>(y / length),
                static_cast<float>(z / length)};
  }
}

void applyAmbient(const MapTheme::Light& ambient, Atmosphere& a) {
  if (!ambient.color && !ambient.strength) return;
  const Vec3 light = ambient.color ? lin(*ambient.color) : hueOf(a.ambSky);
  const double k = ambient.strength.value_or(1);
  a.ambSky = scaled(light, k);
  a.ambGround = scaled(light, 0.6 * k);
}

}  // namespace

void MapTheme::apply(Atmosphere& a) const {
  applySkyAndFog(*this, a);
  applySun(sun, a);
  applyAmbient(ambient, a);
  if (fog.far) {
    a.fogDensity = fogDensity(*fog.far - fog.near.value_or(0));
    a.fogMax = std::max(0.98f, a.fogMax);
  }
  if (water.color) a.water = lin(*water.color);
  if (water.glow) a.waterGlow = static_cast<float>(*water.glow);
}

void MapTheme::Indoors::apply(Atmosphere& a, const Fog& fog) const {
  const Vec3 light = scaled(lin(this->light), strength);
  const bool dark = a.night >= 0.999f && largest(a.sunColor) == 0 && a.stars == 0;
  const Vec3 wall = fog.color ? lin(*fog.color) : dark ? a.fogColor.value_or(a.horizon) : scaled(light, 0.06);
  a.zenith = a.horizon = a.ground = a.cloudLit = a.cloudDark = wall;
  a.fogColor = wall;
  a.glow = a.sunColor = a.disc = Vec3{};
  a.discRadius = a.disc2Radius = a.stars = a.clouds = a.wet = a.rain = a.dust = a.aurora = a.shadowBake = 0;
  a.lightning = false;
  a.night = 1;
  a.ambSky = light;
  a.ambGround = scaled(light, 0.7);
  a.lampColor = scaled(lin(lamps.value_or(0xFFE6C4)), 2);
  a.headlight = std::clamp(a.headlight, 0.5f, 0.8f);
  if (!(dark && !fog.far && !fog.near)) {
    const double near = fog.near.value_or(0);
    a.fogNear = static_cast<float>(near);
    a.fogDensity = fogDensity(fog.far.value_or(160) - near);
  }
  a.fogFalloff = 0.0002f;
  a.fogMax = 0.985f;
  a.bloomThreshold = 0.85f;
  a.bloomIntensity = 0.9f;
}

void MapTheme::Zone::apply(Atmosphere& a) const {
  if (indoors) indoors->apply(a, look.fog);
  look.apply(a);
}

}  // namespace tavik
