// Landscape shading from the terrain: the blend of biomes at a point (warped
// region falloffs, optionally moved among the ground-following biomes by the
// height, slope and shore distance there), offshore reefs and the colour of
// sea water.
#include <cmath>

#include "TavikWorld/Shared/Noise.h"
#include "TavikWorld/Terrain/TerrainWorld.h"

namespace tavik {
namespace {

float S(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// The biomes whose share follows the ground when a map asks for it.
bool followsGround(Biome b) {
  return b == Biome::coast || b == Biome::village || b == Biome::forest || b == Biome::alpine ||
         b == Biome::snow;
}

}  // namespace

std::optional<float> TerrainWorld::gridHeight(GroundPoint p) const {
  if (!grid) return std::nullopt;
  return grid->heightAtGrid(p.x * gScale + gOffset.x, p.z * gScale + gOffset.z);
}

std::optional<TerrainWorld::GroundSample> TerrainWorld::groundAt(GroundPoint p) const {
  if (!grid) return std::nullopt;
  GroundSample s;
  s.h = *gridHeight(p);
  float d = 24 * k;
  float e = *gridHeight({p.x + d, p.z});
  float w = *gridHeight({p.x - d, p.z});
  float south = *gridHeight({p.x, p.z - d});
  float north = *gridHeight({p.x, p.z + d});
  s.slope = std::sqrt((e - w) * (e - w) + (north - south) * (north - south)) / 48;
  s.shore = 900;
  if (!coasts.empty()) {
    if (auto ring = coastIndex.containing(p))
      s.shore = coastIndex.nearest(p, 900, *ring).value_or(900);
    else
      s.shore = -coastIndex.nearest(p, 900).value_or(900);
  }
  return s;
}

float TerrainWorld::suits(Biome biome, const GroundSample& g) {
  switch (biome) {
    case Biome::coast:
      return (1 - 0.6f * S((g.h - 60) / 120)) * (0.55f + 1.6f * (1 - S((g.shore - 150) / 500)));
    case Biome::village:
      return (1 - 0.7f * S((g.h - 450) / 300)) * (0.35f + 1.25f * (1 - S((g.slope - 0.07f) / 0.19f)));
    case Biome::forest:
      return (0.65f + 1.15f * S((g.slope - 0.08f) / 0.22f)) * (1 - 0.8f * S((g.h - 900) / 250));
    case Biome::alpine:
      return 0.45f + 2.1f * S((g.h - 220) / 430);
    case Biome::snow:
      return 0.3f + 2.7f * S((g.h - 550) / 400);
    default:
      return 1;
  }
}

TerrainWorld::BiomeWeights TerrainWorld::biome(GroundPoint p) const {
  GroundPoint q = p * (1 / (1700 * k));
  GroundPoint w1{Noise::fbm(q.x, q.z, 9101, 4), Noise::fbm(q.x + 40, q.z - 17, 9102, 4)};
  GroundPoint warped = p + w1 * (420 * k);
  std::optional<GroundSample> ground;
  if (followGround) ground = groundAt(p);
  if (ground) {
    GroundPoint r = p * (1 / (380 * k));
    GroundPoint w2{Noise::fbm(r.x + 7, r.z, 9103, 4), Noise::fbm(r.x, r.z - 5, 9104, 4)};
    warped = warped + w2 * (130 * k);
  }
  struct Entry {
    Biome biome;
    float s;
    bool fitted;
  };
  std::vector<Entry> entries;
  entries.reserve(regions.size());
  float raw = 0;
  float fitted = 0;
  for (const auto& region : regions) {
    float d = (warped - region.centre).length() / region.radius;
    float w = std::exp(-2.2f * d * d);
    if (ground && followsGround(region.biome)) {
      float s = suits(region.biome, *ground) * w;
      raw += w;
      fitted += s;
      entries.push_back({region.biome, s, true});
    } else {
      entries.push_back({region.biome, w, false});
    }
  }
  float scale = fitted > 0.000000001f ? raw / fitted : 1;
  BiomeWeights weights{};
  float total = 0;
  for (const auto& e : entries) {
    float add = e.fitted ? e.s * scale : e.s;
    weights[static_cast<std::size_t>(e.biome)] += add;
    total += add;
  }
  // Also catches a total that is not a number (a region of radius 0 on its centre).
  if (!(total > 0.000001f)) {
    BiomeWeights village{};
    village[static_cast<std::size_t>(Biome::village)] = 1;
    return village;
  }
  for (float& w : weights) w /= total;
  return weights;
}

float TerrainWorld::reef(GroundPoint p, float offshore) const {
  if (!grid || coasts.empty() || !(offshore > 0)) return 0;
  GroundPoint m = (p - origin) / k;
  float n = Noise::fbm(m.x / 1700, m.z / 1700, 24225, 2);
  float band = (430 * S((n + 0.4f) / 0.85f) + 170) * k;
  float t = offshore / band;
  if (!(t > 0.5f && t < 1.5f)) return 0;
  float c = Noise::fbm(m.x / 170, m.z / 170, 24227, 3);
  float a = (t - 1.1f) / 0.4f;
  float b = (c - 0.12f) / 0.24f;
  float u = (t - 0.5f) * 4;
  return (1 - S(a)) * S(u) * S(b);
}

Vec3f seaColour(float d, float reef) {
  float a = S((d - 0.6f) / 5.9f);
  float b = S((d - 5) / 29);
  float e = S((d - 5) / 15);
  float f = 0.75f * reef * (1 - e);
  return {lerp(lerp(0.5f - 0.43f * a, 0.012f, b), 0.06f, f),
          lerp(lerp(0.68f - 0.18f * a, 0.085f, b), 0.20f, f),
          lerp(lerp(0.58f - 0.02f * a, 0.25f, b), 0.19f, f)};
}

}  // namespace tavik
