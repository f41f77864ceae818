// Ground sampling: the road heights of the route, the field grid's base, the
// biomes' relief, a terrain's height grid, hills, crossings, coasts, the sea
// bed, the river and lakes combined into one surface.
#include <algorithm>
#include <cmath>

#include "TavikWorld/Model/WorldModel.h"
#include "TavikWorld/Shared/Noise.h"

namespace tavik {
namespace {

float clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

float ss(float e0, float e1, float x) {
  float t = (x - e0) / (e1 - e0);
  if (!(t > 0)) return 0;
  t = std::min(t, 1.0f);
  return t * t * (3 - 2 * t);
}

float fbm(GroundPoint q, std::uint32_t seed, int octaves) {
  return Noise::fbm(q.x, q.z, seed, octaves);
}

float ridge(GroundPoint q, std::uint32_t seed, int octaves) {
  float sum = 0, weight = 0, g = 1, amp = 0.5f;
  float a = q.x, b = q.z;
  for (int i = 0; i < octaves; ++i) {
    float n = Noise::gradient(a, b, seed + 211u * static_cast<std::uint32_t>(i));
    float r = (1 - std::abs(n)) * (1 - std::abs(n)) * g;
    sum += amp * r;
    weight += amp;
    g = clamp01(1.6f * r);
    amp *= 0.5f;
    float na = 1.7f * a - 1.1f * b + 5.3f;
    float nb = 1.1f * a + 1.7f * b + 2.9f;
    a = na;
    b = nb;
  }
  return sum / weight;
}

float craters(GroundPoint q, float cell, float amplitude, std::uint32_t t) {
  float ffx = std::floor(q.x / cell), ffz = std::floor(q.z / cell);
  if (!(std::abs(ffx) < 2.0e9f && std::abs(ffz) < 2.0e9f)) return 0;
  auto fx = static_cast<std::int32_t>(ffx);
  auto fz = static_cast<std::int32_t>(ffz);
  float total = 0;
  for (std::int32_t j = fz - 1; j <= fz + 1; ++j)
    for (std::int32_t i = fx - 1; i <= fx + 1; ++i) {
      std::uint32_t h =
          (static_cast<std::uint32_t>(i) * 0x8DA6B343u) ^ (static_cast<std::uint32_t>(j) * 0xD8163841u) ^ t;
      h ^= h >> 13;
      h *= 0x5BD1E995u;
      h ^= h >> 15;
      if (h % 5 > 1) continue;
      GroundPoint c{(static_cast<float>(i) + static_cast<float>((h >> 8) & 255) / 255) * cell,
                    (static_cast<float>(j) + static_cast<float>((h >> 16) & 255) / 255) * cell};
      float rho = (0.14f + 0.22f * static_cast<float>(h >> 24) / 255) * cell;
      float d = (q - c).length();
      if (!(d < 1.6f * rho)) continue;
      float bowl = d < rho ? 1 - (d / rho) * (d / rho) : 0;
      float e = (d - rho) / (0.22f * rho);
      float rim = std::exp(-e * e);
      total += (0.35f * rim - bowl) * amplitude;
    }
  return total;
}

}  // namespace

float WorldModel::relief(Biome biome, float x, float z, float near, float far,
                         std::optional<std::uint32_t> seed) const {
  std::uint32_t s = seed.value_or(seed_) + 7919u * static_cast<std::uint32_t>(biome);
  GroundPoint q{x, z};
  float R = 0;
  switch (biome) {
    case Biome::coast:
      R = 9 + 14 * fbm(q / 260, s, 4) + 6 * ridge(q / 140, s + 1, 2);
      break;
    case Biome::village:
      R = 28 * fbm(q / 520, s, 4) + 6 * fbm(q / 150, s + 1, 4);
      break;
    case Biome::forest:
      R = 46 * fbm(q / 420, s, 4) + 36 * ridge(q / 300, s + 2, 3);
      break;
    case Biome::desert: {
      float m = 3 * std::max(0.0f, 1.7f * fbm(q / 760, s, 3) + 0.4f);
      R = 46 * (std::floor(m) + ss(0.78f, 1, m - std::floor(m))) * ss(60, 420, far) +
          7 * ridge(q / 95, s + 3, 2);
      break;
    }
    case Biome::alpine:
      R = 18 * fbm(q / 210, s + 4, 4) + 580 * std::pow(ridge(q / 950, s, 5), 1.7f) * ss(40, 760, far);
      break;
    case Biome::snow:
      R = 22 * fbm(q / 240, s + 5, 4) + 470 * std::pow(ridge(q / 860, s, 4), 1.5f) * ss(40, 660, far);
      break;
    case Biome::city:
      R = 2 * fbm(q / 600, s, 4);
      break;
    case Biome::grid:
      R = 150 * std::pow(std::abs(fbm(q / 380, s, 3)), 1.15f) * ss(20, 320, far);
      break;
    case Biome::mars: {
      std::uint32_t t = s * 0xCB1AB31Fu;
      R = 22 * fbm(q / 380, s, 4) + 3 * fbm(q / 90, s + 1, 4) +
          170 * std::pow(std::max(0.0f, fbm(q / 900, s + 2, 3) - 0.15f), 0.9f) * ss(200, 700, far) +
          craters(q, 420, 16, t) * ss(60, 260, far) + craters(q, 130, 5, t + 0x23F04C17u) * ss(25, 110, far);
      break;
    }
  }
  return R * ss(8, 150, near);
}

float WorldModel::roughness(const FieldGrid::Value& v, float near, std::uint32_t seed, GroundPoint f) const {
  float sum = 0;
  for (std::size_t i = 0; i < 9; ++i) {
    if (!(v.weights[i] > 0.015f)) continue;
    auto b = static_cast<Biome>(i);
    float r = b == Biome::mars ? (3 * fbm(f / 90, seed + 63353, 4) + 0.8f * fbm(f / 28, seed + 63357, 4)) *
                                     ss(8, 150, near)
                               : relief(b, f.x, f.z, near, v.roadDist, seed);
    sum += v.weights[i] * r;
  }
  if (v.sea <= 0.001f) return sum;
  sum *= 1 - 0.92f * ss(0.2f, 0.6f, v.sea);
  if (!waterLevel_) return sum;
  float n = fbm(f / 320, seed + 77, 4);
  return sum * (1 - ss(16, 85, near) * ss(0.3f, 0.62f, v.sea + 0.2f * n));
}

float WorldModel::riverDist(GroundPoint p, const std::optional<RoadIndex::Hit>& hit,
                            const CityWorld& city) const {
  float hw = route_.riverHalfWidth;
  float q = city.riverField ? city.riverField->sample(p) : 90;
  float d = q + hw;
  if (d < 12 + hw && hit && hit->dist < 19 && !city.nearBridge(p, 60))
    d = std::max(d, 19 - hit->dist + hw + 2.5f);
  return d;
}

float WorldModel::riverDist(GroundPoint p) const {
  if (city_ && city_->riverField) return riverDist(p, index_.nearest(p, 19), *city_);
  return fields_.sample(p).riverDist;
}

void WorldModel::lakeBeds(GroundPoint p, float roadDist, float& T, float& tw) const {
  const PolygonIndex& L = lakes_;
  if (L.polys.empty()) return;
  float maxBank = 8;
  if (!lakeBanks_.empty()) {
    maxBank = lakeBanks_[0].bank;
    for (const auto& b : lakeBanks_) maxBank = std::max(maxBank, b.bank);
  }
  float reach = deepLakes_.empty() ? maxBank : std::max(36.0f, maxBank);
  bool inIsland = city_ && city_->islands.contains(p);
  float roadFade = ss(8, 21, roadDist);
  auto cellOf = [&](float v, float o) {
    float t = std::trunc((v - o) / L.cell);
    return static_cast<std::int64_t>(std::clamp(t, -1.0e15f, 1.0e15f));
  };
  std::int64_t i0 = cellOf(p.x - reach, L.origin.x), i1 = cellOf(p.x + reach, L.origin.x);
  std::int64_t j0 = cellOf(p.z - reach, L.origin.z), j1 = cellOf(p.z + reach, L.origin.z);
  if (i1 < 0 || j1 < 0 || i0 >= L.w || j0 >= L.h) return;
  i0 = std::max<std::int64_t>(0, i0), i1 = std::min(L.w - 1, i1);
  j0 = std::max<std::int64_t>(0, j0), j1 = std::min(L.h - 1, j1);
  for (std::int64_t j = j0; j <= j1; ++j)
    for (std::int64_t i = i0; i <= i1; ++i)
      for (std::int32_t k : L.buckets[static_cast<std::size_t>(j * L.w + i)]) {
        auto uk = static_cast<std::size_t>(k);
        bool deep = deepLakes_.count(k) > 0;
        float bank = deep ? 36 : uk < lakeBanks_.size() ? lakeBanks_[uk].bank : maxBank;
        float depth = uk < lakeBanks_.size() ? lakeBanks_[uk].depth : 1.2f;
        const GroundPolygon& poly = L.polys[uk];
        if (!poly.inBounds(p, bank)) continue;
        float e = poly.edgeDistance(p);
        if (poly.contains(p)) e = -e;
        if (inIsland) e = std::max(e, -city_->islands.signedDistance(p, bank));
        if (!(bank > e) || uk >= lakeLevels_.size()) continue;
        float a = deep ? 0.4f : 0.75f;
        float t = clamp01((e + a * bank) / ((1 + a) * bank));
        float f = 1 - t * t * (3 - 2 * t);
        if (deep && e > 0) f *= roadFade;
        T = std::min(T, T + (lakeLevels_[uk] - depth - T) * f);
        tw = std::max(tw, f);
      }
}

WorldModel::Ground WorldModel::smoothGround(float x, float z) const {
  GroundPoint p{x, z};
  FieldGrid::Value v = fields_.sample(p);
  // A point near a tunnel or bridge out at sea has no road under it.
  bool roadless = land_ && land_->inSpan(p, 60) && land_->coastFactor(p) > 0;
  std::optional<RoadIndex::Hit> hit;
  if (!roadless) hit = index_.nearest(p, 300);
  Ground g;
  float h = v.base;
  float roadDist = std::max(300.0f, v.roadDist);
  if (hit) {
    g.nearLine = hit->line;
    float M = hit->height;
    if (hit->dist < 5.8f) {
      const RoutePolyline& line = route_.line(hit->line);
      double s = hit->s;
      M = std::min({M, line.height(s - 3), line.height(s + 3)});
      for (double k = std::ceil((s - 3) / 5) * 5; k < s + 3; k += 5) M = std::min(M, line.height(k));
      if (auto pass = index_.lowestPass(p, 5.8f); pass && *pass < M - 0.05f) M = *pass;
    }
    float w = ss(240, 300, hit->dist);
    roadDist = hit->dist + (std::max(hit->dist, v.roadDist) - hit->dist) * w;
    if (hit->dist > 12 && land_)
      if (auto b = index_.blendedHeight(p, 220)) M = mix(hit->height, *b, ss(12, 40, hit->dist));
    h = mix(M, v.base, w);
  }
  const float h0 = h;

  for (const auto& c : route_.crossings) {
    float r = std::clamp(1.6f * (c.highHeight - c.lowHeight), 42.0f, 320.0f);
    if (hit && hit->line == -1 && std::abs(static_cast<double>(hit->s) - c.lowS) < r) continue;
    float d = (p - c.point).length();
    if (!(d < r)) continue;
    float t = clamp01((d - 0.3f * r) / (r - 0.3f * r));
    float f = 1 - t * t * (3 - 2 * t);
    h = std::min(h, mix(h, c.lowHeight, f));
  }

  float tw = clamp01((roadDist - 5.8f) / 6.7f);
  float T = 0;
  if (land_ && land_->grid) {
    const TerrainWorld& t = *land_;
    auto G = [&](GroundPoint q) { return t.relief * *t.gridHeight(q); };
    T = G(p);
    if (t.roughness) {
      GroundPoint f{((x - t.origin.x) / t.k - t.roughness->origin.x) * t.roughness->scale,
                    ((z - t.origin.z) / t.k - t.roughness->origin.z) * t.roughness->scale};
      T += roughness(v, roadDist, t.roughness->seed, f);
    }
    if (hit && hit->dist < 240 && h > h0 - 0.5f &&
        !(t.inSpan(hit->foot, 9) && t.coastFactor(hit->foot) > 0)) {
      float roadH = hit->height;
      if (auto pass = index_.lowestPass(hit->foot, 5.8f); pass && *pass < hit->height - 0.05f) roadH = *pass;
      float D = roadH - G(hit->foot);
      float width = std::clamp(3 * std::abs(D), 30.0f, 150.0f);
      T += D * (1 - ss(8, 8 + width, hit->dist)) * (1 - ss(0.02f, 0.5f, h0 - h));
    }
    if (waterLevel_ && roadDist > 9 && h - 0.5f > T && *waterLevel_ + 2 > T) {
      float L = *waterLevel_;
      float m = h - (L - 6) > 1 ? (h - T) / (h - (L - 6)) : h - T;
      tw = std::max(tw, clamp01(m));
    }
  } else {
    float R = 0;
    for (std::size_t i = 0; i < 9; ++i)
      if (v.weights[i] > 0.015f)
        R += v.weights[i] * relief(static_cast<Biome>(i), x, z, roadDist, v.roadDist, {});
    if (v.sea > 0.001f) R *= 1 - 0.92f * ss(0.2f, 0.6f, v.sea);
    float hillSum = 0;
    for (const auto& hill : hills_) {
      GroundPoint d = p - hill.centre;
      float a = d.x * hill.turn[0] + d.z * hill.turn[1];
      float b = d.z * hill.turn[0] - d.x * hill.turn[1];
      hillSum += hill.height * std::exp(-(hill.k[0] * a * a + hill.k[1] * b * b));
    }
    R += ss(8, 150, roadDist) * hillSum;
    T = mix(h, v.base, ss(30, 280, roadDist)) + R;
    if (!coasts_.polys.empty() && waterLevel_) {
      float sd = coasts_.signedDistance(p, 90);
      if (sd >= 90) sd = coasts_.first(p) ? -90 : 90;
      T = mix(T, *waterLevel_ - 8, ss(16, 85, roadDist) * ss(-25, 45, sd));
    }
    if (waterLevel_ && v.sea > 0.001f) {
      float n = fbm(p / 320, seed_ + 77, 4);
      T = mix(T, *waterLevel_ - 10, ss(16, 85, roadDist) * ss(0.3f, 0.62f, v.sea + 0.2f * n));
    }
  }

  float hw = route_.riverHalfWidth;
  if (waterLevel_ && hw > 0) {
    float d = city_ && city_->riverField ? riverDist(p, hit, *city_) : v.riverDist;
    if (d < hw + 30) {
      float f = 1 - ss(hw - 4, hw + 2, d);
      T = mix(T, *waterLevel_ - 7, f);
      tw = std::max(tw, f);
    }
  }
  lakeBeds(p, roadDist, T, tw);

  g.h = mix(h - 0.18f, T, tw);
  g.weights = v.weights;
  g.roadDist = roadDist;
  g.sea = v.sea;
  return g;
}

WorldModel::BlockGround WorldModel::block(GroundPoint p, float cell) const {
  Ground g = smoothGround(p.x, p.z);
  float smooth = g.h;
  if (!blocks_) return {g, smooth};
  float hq = std::round(g.h / blocks_->step) * blocks_->step;
  float reach = cell * 0.7072f + 5.8f;
  std::optional<float> low;
  if (g.roadDist < reach) low = index_.lowestHeight(p, reach);
  if (low)
    g.h = g.roadDist < 5 ? *low - 0.2f : std::min(*low - 0.2f, hq);
  else
    g.h = hq;
  return {g, smooth};
}

WorldModel::Ground WorldModel::ground(float x, float z) const {
  if (!blocks_) return smoothGround(x, z);
  const Blocks& b = *blocks_;
  GroundPoint c = b.origin + GroundPoint{(std::floor((x - b.origin.x) / b.size) + 0.5f) * b.size,
                                         (std::floor((z - b.origin.z) / b.size) + 0.5f) * b.size};
  return block(c, b.size).ground;
}

WorldModel::BlockKind WorldModel::blockKind(GroundPoint p, float top, float slope, float cell) const {
  if (!blocks_) return BlockKind::turf;
  if (auto sa = blocks_->sandAbove) {
    const PolygonIndex& L = lakes_;
    if (!L.polys.empty()) {
      bool sand = false;
      L.forEachCandidate(p, cell + 40, [&](std::int32_t k) {
        auto uk = static_cast<std::size_t>(k);
        if (sand || uk >= lakeLevels_.size()) return;
        float bank = uk < lakeBanks_.size() ? lakeBanks_[uk].bank : 8;
        const GroundPolygon& poly = L.polys[uk];
        if (!poly.inBounds(p, cell + bank)) return;
        float d = poly.edgeDistance(p);
        bool inside = poly.inBounds(p, 0) && evenOddContains(poly.pts, p);
        if (inside && d > 0) {
          sand = true;
          return;
        }
        if (bank + 0.75f * cell > (inside ? -d : d) && lakeLevels_[uk] + *sa >= top) sand = true;
      });
      if (sand) return BlockKind::sand;
    }
    bool shores = (land_ && land_->grid) || !coasts_.polys.empty();
    if (waterLevel_ && shores && *waterLevel_ + *sa >= top && top > *waterLevel_ - 6) return BlockKind::sand;
  }
  if (blocks_->stoneSteep && slope > *blocks_->stoneSteep) return BlockKind::stone;
  if (blocks_->snow && top > snowline_) return BlockKind::snow;
  return BlockKind::turf;
}

}  // namespace tavik
