#include "TavikCore/Theme/Atmosphere.h"

#include <cmath>

#include "TavikCore/Models/SRGB.h"

namespace tavik {

namespace {

using Vec3 = Atmosphere::Vec3;

float mixed(float a, float b, float t) {
  return a + (b - a) * t;
}

Vec3 mixed(const Vec3& a, const Vec3& b, float t) {
  return {mixed(a.x, b.x, t), mixed(a.y, b.y, t), mixed(a.z, b.z, t)};
}

Vec3 mixedDirection(const Vec3& a, const Vec3& b, float t) {
  const Vec3 v = mixed(a, b, t);
  const float l = length(v);
  if (!(l > 0.0001f)) return b;
  return v * (1 / l);
}

}  // namespace

Vec3 Atmosphere::lin(std::uint32_t colour, float scale) {
  return SRGB::linear(colour, scale);
}

Atmosphere Atmosphere::mix(const Atmosphere& a, const Atmosphere& b, float t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  Atmosphere m = t < 0.5f ? a : b;  // the flag and the second disc's direction switch halfway
  for (auto field : {&Atmosphere::zenith, &Atmosphere::horizon, &Atmosphere::ground, &Atmosphere::glow,
                     &Atmosphere::sunColor, &Atmosphere::disc, &Atmosphere::ambSky, &Atmosphere::ambGround,
                     &Atmosphere::cloudLit, &Atmosphere::cloudDark, &Atmosphere::lampColor,
                     &Atmosphere::water, &Atmosphere::disc2})
    m.*field = mixed(a.*field, b.*field, t);
  for (auto field : {&Atmosphere::discRadius,     &Atmosphere::discStyle,
                     &Atmosphere::fogDensity,     &Atmosphere::fogFalloff,
                     &Atmosphere::fogMax,         &Atmosphere::stars,
                     &Atmosphere::clouds,         &Atmosphere::aurora,
                     &Atmosphere::night,          &Atmosphere::wet,
                     &Atmosphere::rain,           &Atmosphere::bloomThreshold,
                     &Atmosphere::bloomIntensity, &Atmosphere::headlight,
                     &Atmosphere::disc2Radius,    &Atmosphere::dust,
                     &Atmosphere::shadowBake,     &Atmosphere::waterGlow,
                     &Atmosphere::waterFlow,      &Atmosphere::fogNear})
    m.*field = mixed(a.*field, b.*field, t);
  m.sunDir = mixedDirection(a.sunDir, b.sunDir, t);
  if (a.fogColor || b.fogColor)
    m.fogColor = mixed(a.fogColor.value_or(a.horizon), b.fogColor.value_or(b.horizon), t);
  else
    m.fogColor.reset();
  return m;
}

}  // namespace tavik
