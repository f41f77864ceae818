#include "TavikCore/Courses/Atmosphere.h"

#include <cmath>

namespace tavik {

namespace {

using Vec3 = Atmosphere::Vec3;

float channel(std::uint32_t byte) {
  const double c = static_cast<double>(byte) / 255.0;
  return static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

float mixed(float a, float b, float t) { return a + (b - a) * t; }

Vec3 mixed(const Vec3& a, const Vec3& b, float t) {
  return {mixed(a[0], b[0], t), mixed(a[1], b[1], t), mixed(a[2], b[2], t)};
}

Vec3 mixedDirection(const Vec3& a, const Vec3& b, float t) {
  const Vec3 v = mixed(a, b, t);
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 0.0001f)) return b;
  return {v[0] / length, v[1] / length, v[2] / length};
}

}  // namespace

Vec3 Atmosphere::lin(std::uint32_t colour, float scale) {
  return {channel((colour >> 16) & 0xFF) * scale, channel((colour >> 8) & 0xFF) * scale,
          channel(colour & 0xFF) * scale};
}

Atmosphere Atmosphere::mix(const Atmosphere& a, const Atmosphere& b, float t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  Atmosphere m = t < 0.5f ? a : b;  // the flag and the second disc's direction switch halfway
  for (auto field : {&Atmosphere::zenith, &Atmosphere::horizon, &Atmosphere::ground, &Atmosphere::glow,
                     &Atmosphere::sunColor, &Atmosphere::disc, &Atmosphere::ambSky, &Atmosphere::ambGround,
                     &Atmosphere::cloudLit, &Atmosphere::cloudDark, &Atmosphere::lampColor, &Atmosphere::water,
                     &Atmosphere::disc2})
    m.*field = mixed(a.*field, b.*field, t);
  for (auto field : {&Atmosphere::discRadius, &Atmosphere::discStyle, &Atmosphere::fogDensity,
                     &Atmosphere::fogFalloff, &Atmosphere::fogMax, &Atmosphere::stars, &Atmosphere::clouds,
                     &Atmosphere::aurora, &Atmosphere::night, &Atmosphere::wet, &Atmosphere::rain,
                     &Atmosphere::bloomThreshold, &Atmosphere::bloomIntensity, &Atmosphere::headlight,
                     &Atmosphere::disc2Radius, &Atmosphere::dust, &Atmosphere::shadowBake, &Atmosphere::waterGlow,
                     &Atmosphere::waterFlow, &Atmosphere::fogNear})
    m.*field = mixed(a.*field, b.*field, t);
  m.sunDir = mixedDirection(a.sunDir, b.sunDir, t);
  if (a.fogColor || b.fogColor)
    m.fogColor = mixed(a.fogColor.value_or(a.horizon), b.fogColor.value_or(b.horizon), t);
  else
    m.fogColor.reset();
  return m;
}

}  // namespace tavik
