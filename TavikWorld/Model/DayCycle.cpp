#include "TavikWorld/Model/DayCycle.h"

#include "TavikWorld/Model/WorldModel.h"

#include <algorithm>
#include <cmath>

namespace tavik {
namespace {

constexpr double pi = 3.14159265358979323846;

float smoothstep(double u) {
  double v = std::clamp(u, 0.0, 1.0);
  return static_cast<float>(v * v * (3 - 2 * v));
}

const DayCycle::Curve& sunHeight() {
  static const DayCycle::Curve curve({{-7.5, -0.45},
                                      {-3, -0.17},
                                      {-1.5, -0.075},
                                      {0, 0},
                                      {3, 0.055},
                                      {7, 0.12},
                                      {12, 0.3},
                                      {19, 0.78},
                                      {27, 1.05},
                                      {35, 0.78},
                                      {42, 0.38},
                                      {48, 0.2},
                                      {53, 0.11},
                                      {57, 0.055},
                                      {60, 0},
                                      {61.5, -0.075},
                                      {63, -0.17},
                                      {67.5, -0.45}});
  return curve;
}

const DayCycle::Curve& sunTurn() {
  static const DayCycle::Curve curve(
      {{-7.5, -0.07}, {0, 0}, {12, 0.1}, {27, 0.5}, {42, 0.9}, {60, 1.0}, {67.5, 1.07}});
  return curve;
}

// Minutes 67.5 to 75 read as -7.5 to 0, so the curves run on through sunrise.
double onCurve(double m) {
  return m < 67.5 ? m : m - 75;
}

Vec3f mixColour(const std::vector<Atmosphere>& p, const DayCycle::Weights& w, Vec3f Atmosphere::*field) {
  Vec3f out;
  for (std::size_t k = 0; k < 4; ++k) out += p[k].*field * w[k];
  return out;
}

}  // namespace

DayCycle::Curve::Curve(const std::vector<std::pair<double, double>>& points) {
  for (const auto& [x, y] : points) xs.push_back(x), ys.push_back(y);
  std::size_t n = xs.size();
  std::vector<double> d(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) d[k] = (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
  ms.assign(n, 0);
  ms[0] = d[0];
  ms[n - 1] = d[n - 2];
  for (std::size_t k = 1; k + 1 < n; ++k) ms[k] = d[k - 1] * d[k] > 0 ? (d[k - 1] + d[k]) / 2 : 0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (d[k] == 0) {
      ms[k] = ms[k + 1] = 0;
      continue;
    }
    double a = ms[k] / d[k];
    double b = ms[k + 1] / d[k];
    if (a * a + b * b > 9) {
      double tau = 3 / std::sqrt(a * a + b * b);
      ms[k] = tau * a * d[k];
      ms[k + 1] = tau * b * d[k];
    }
  }
}

double DayCycle::Curve::operator()(double x) const {
  std::size_t n = xs.size();
  if (x <= xs[0]) return ys[0] + (x - xs[0]) * ms[0];
  if (x >= xs[n - 1]) return ys[n - 1] + (x - xs[n - 1]) * ms[n - 1];
  std::size_t k = 0;
  while (x > xs[k + 1]) ++k;
  double h = xs[k + 1] - xs[k];
  double t = (x - xs[k]) / h;
  double t2 = t * t;
  double t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * ys[k] + (t3 - 2 * t2 + t) * h * ms[k] + (-2 * t3 + 3 * t2) * ys[k + 1] +
         (t3 - t2) * h * ms[k + 1];
}

double DayCycle::wrap(double minute) {
  double r = std::fmod(minute, 75.0);
  if (r < 0) r += 75;
  // A tiny negative remainder can round up to the period itself.
  return r >= 75 ? 0 : r;
}

double DayCycle::startMinute(TimeOfDay time) {
  switch (time) {
    case TimeOfDay::sunrise:
      return 74;
    case TimeOfDay::day:
      return 18;
    case TimeOfDay::sunset:
      return 53;
    case TimeOfDay::night:
      return 65;
  }
  return 0;
}

double DayCycle::sharedMinute(double unixTime) {
  return wrap((unixTime + 2100) / 60);
}

double DayCycle::arcAzimuth(double m) {
  if (m >= 62.5 && m < 73) return pi * (m - 62.5) / 10.5;
  return pi * sunTurn()(onCurve(m));
}

DayCycle::Weights DayCycle::weights(double m) {
  if (m < 27) {
    float t = smoothstep((m - 4) / 9);
    return {1 - t, t, 0, 0};
  }
  if (m < 60.5) {
    float t = smoothstep((m - 41) / 11);
    return {0, 1 - t, t, 0};
  }
  if (m < 68) {
    float t = smoothstep((m - 60.5) / 3.5);
    return {0, 0, 1 - t, t};
  }
  float t = smoothstep((m - 71.5) / 3.5);
  return {t, 0, 0, 1 - t};
}

std::pair<DayCycle::Weights, DayCycle::Weights> DayCycle::warmCool(const Weights& w) {
  float s = w[0] + w[2];
  if (w[3] != 0 || !(s > 0.0001f && s < 0.9999f)) return {w, w};
  float p = std::pow(s, 0.7f);
  float q = std::pow(s, 1.5f);
  return {{w[0] * p / s, 1 - p, w[2] * p / s, 0}, {w[0] * q / s, 1 - q, w[2] * q / s, 0}};
}

Atmosphere blendAtmospheres(const std::vector<Atmosphere>& p, const DayCycle::Weights& w) {
  std::size_t dom = 0;
  for (std::size_t k = 1; k < 4; ++k)
    if (w[k] > w[dom]) dom = k;
  Atmosphere a = p[dom];
  auto colour = [&](Vec3f Atmosphere::*f) { a.*f = mixColour(p, w, f); };
  auto scalar = [&](float Atmosphere::*f) {
    float v = 0;
    for (std::size_t k = 0; k < 4; ++k) v += p[k].*f * w[k];
    a.*f = v;
  };
  for (auto f : {&Atmosphere::zenith, &Atmosphere::horizon, &Atmosphere::ground, &Atmosphere::glow,
                 &Atmosphere::sunColor, &Atmosphere::disc, &Atmosphere::ambSky, &Atmosphere::ambGround,
                 &Atmosphere::cloudLit, &Atmosphere::cloudDark, &Atmosphere::lampColor, &Atmosphere::water})
    colour(f);
  for (auto f :
       {&Atmosphere::discRadius, &Atmosphere::fogDensity, &Atmosphere::fogFalloff, &Atmosphere::fogMax,
        &Atmosphere::stars, &Atmosphere::clouds, &Atmosphere::aurora, &Atmosphere::night,
        &Atmosphere::bloomThreshold, &Atmosphere::bloomIntensity, &Atmosphere::headlight})
    scalar(f);
  return a;
}

DayCycle::DayCycle(TimeOfDay time, Weather w, float azimuth, bool snowy, bool onMars, bool shared,
                   Vec3f baked, const std::optional<MapTheme>& theme)
    : weather(w), mars(onMars), bakedSun(baked) {
  for (TimeOfDay t : {TimeOfDay::sunrise, TimeOfDay::day, TimeOfDay::sunset, TimeOfDay::night}) {
    Atmosphere a = Atmosphere::make(t, Weather::clear, azimuth, snowy, onMars);
    if (theme) theme->apply(a);
    presets.push_back(a);
  }
  if (shared) {
    rise = azimuth - 3.1415925f;
  } else {
    Vec3f s = presets[static_cast<std::size_t>(time)].sunDir;
    rise = static_cast<float>(std::atan2(s.x, -s.z) - arcAzimuth(startMinute(time)));
  }
}

namespace {

float startAzimuth(const WorldModel& world) {
  GroundPoint d = world.route().main.direction(0);
  return std::atan2(d.x, -d.z);
}

bool snowy(const WorldPlan& plan) {
  auto biomes = plan.biomes();
  return std::find(biomes.begin(), biomes.end(), Biome::snow) != biomes.end() ||
         std::find(biomes.begin(), biomes.end(), Biome::alpine) != biomes.end();
}

}  // namespace

DayCycle::DayCycle(const WorldModel& world, bool shared)
    : DayCycle(world.plan().time, world.plan().weather, startAzimuth(world), snowy(world.plan()),
               world.plan().isMars(), shared, world.atmosphere().sunDir,
               WorldModel::designOf(world.course()).theme) {}

Atmosphere DayCycle::atmosphere(double minute) const {
  double m = wrap(minute);
  Weights w = weights(m);
  Atmosphere a = blendAtmospheres(presets, w);
  auto [warm, cool] = warmCool(w);
  a.horizon = mixColour(presets, warm, &Atmosphere::horizon);
  a.zenith = mixColour(presets, cool, &Atmosphere::zenith);
  a.ambSky = mixColour(presets, cool, &Atmosphere::ambSky);
  Vec3f warmCloud = mixColour(presets, warm, &Atmosphere::cloudLit);
  const Atmosphere& night = presets[3];
  float azimuth = static_cast<float>(arcAzimuth(m)) + rise;
  float s = 0;
  if (m >= 62.5 && m < 73) {
    double o = (m - 62.5) / 10.5;
    auto e = static_cast<float>(0.5 * std::sin(pi * o));
    s = smoothstep(e / 0.15);
    a.sunDir = Atmosphere::direction(azimuth, e);
    a.sunColor = night.sunColor * s;
    a.disc = night.disc;
    a.discRadius = night.discRadius;
    a.discStyle = night.discStyle;
  } else {
    auto e = static_cast<float>(sunHeight()(onCurve(m)));
    s = smoothstep((e + 0.03) / 0.12);
    a.sunDir = Atmosphere::direction(azimuth, e);
    float W = std::max(0.0001f, warm[0] + warm[1] + warm[2]);
    Vec3f colour;
    Vec3f disc;
    float radius = 0;
    float style = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      float f = warm[k] / W;
      colour += presets[k].sunColor * f;
      disc += presets[k].disc * f;
      radius += presets[k].discRadius * f;
      style += presets[k].discStyle * f;
    }
    a.sunColor = colour * s;
    a.disc = disc;
    a.discRadius = radius;
    a.discStyle = style;
  }
  float c = smoothstep(std::min(std::abs(m - 62.5), std::abs(m - 73)) / 0.75);
  auto f = [](float y) { return 0.35f + 0.65f * (1 - smoothstep((y - 0.15) / 0.55)); };
  Vec3f glow;
  for (std::size_t k = 0; k < 4; ++k) glow += presets[k].glow * (warm[k] * f(presets[k].sunDir.y));
  a.glow = glow * (c / f(a.sunDir.y));
  Vec3f mid = (warmCloud + a.cloudDark) * 0.5f;
  Vec3f dark = a.cloudDark;
  a.cloudLit = mid + (warmCloud - mid) * c;
  a.cloudDark = mid + (dark - mid) * c;
  if (night.disc2Radius > 0) {
    double o2 = ((m < 30 ? m + 75 : m) - 62.5) / 10.5 - 0.12;
    float e2 = o2 > -0.5 && o2 < 1.5 ? static_cast<float>(0.625 * std::sin(pi * o2)) : -1;
    a.disc2 = night.disc2;
    a.disc2Radius = e2 > -0.04f ? night.disc2Radius : 0;
    a.disc2Dir = Atmosphere::direction(static_cast<float>(rise + pi * o2 + 1.5), e2);
  }
  a.shadowBake = smoothstep((dot(a.sunDir, bakedSun) - 0.85) / 0.14);
  if (weather == Weather::rain) {
    if (mars)
      a.addDustStorm();
    else
      a.addRain();
  }
  if (a.dust > 0) a.sunColor = a.sunColor * s;
  return a;
}

}  // namespace tavik
