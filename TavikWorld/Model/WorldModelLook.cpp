// The ground look: the colour terrain meshes carry per vertex and the map
// pictures paint, and the (dry, cover) pair that tells the ground shader
// which ground kinds to show; with the biome weights along a road line.
#include <algorithm>
#include <cmath>

#include "TavikWorld/Model/WorldModel.h"
#include "TavikWorld/Shared/Noise.h"

namespace tavik {
namespace {

using Surface = WorldModel::Surface;

Vec3f lin(std::uint32_t rgb) {
  return Atmosphere::lin(rgb, 1);
}

Vec3f mix3(Vec3f a, Vec3f b, float t) {
  return a + (b - a) * t;
}

Surface mix(Surface a, Surface b, float t) {
  return {a.dry + (b.dry - a.dry) * t, a.cover + (b.cover - a.cover) * t};
}

float grad(GroundPoint q, std::uint32_t seed) {
  return Noise::gradient(q.x, q.z, seed);
}

float ss(float e0, float e1, float x) {
  return sstep(e0, e1, x);
}

Vec3f band(float v) {
  float f = std::floor(v);
  std::int64_t i = std::isfinite(f) ? static_cast<std::int64_t>(std::clamp(f, -9.0e18f, 9.0e18f)) : 0;
  return WorldModel::strata()[static_cast<std::size_t>((i & 0x7FFF) % 6)];
}

// The distance to a polygon's edge, negative inside (tested only within its bounds).
float signedEdge(const GroundPolygon& poly, GroundPoint p) {
  float e = poly.edgeDistance(p);
  return poly.inBounds(p, 0) && evenOddContains(poly.pts, p) ? -e : e;
}

}  // namespace

const std::array<Vec3f, 6>& WorldModel::strata() {
  static const std::array<Vec3f, 6> bands{lin(0xF0C987), lin(0xE39A5A), lin(0xC9693C),
                                          lin(0xB4523A), lin(0xE7B27C), lin(0xD27A48)};
  return bands;
}

Biome WorldModel::dominant(const std::array<float, 16>& w) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < 9; ++i)
    if (w[i] > w[best]) best = i;
  return static_cast<Biome>(best);
}

std::array<float, 16> WorldModel::biomeWeights(std::int64_t line, double s) const {
  if (land_ && !land_->regions.empty()) return land_->biome(route_.line(line).position(s));
  if (line >= 0)
    for (const auto& f : course_.forks)
      if (f.id == line) {
        auto own = plan_.branchBiome.find(line);
        if (own == plan_.branchBiome.end()) break;
        double x = std::clamp(std::min(f.altLength - s, s) / 500, 0.0, 1.0);
        auto k = static_cast<float>(x * x * (3 - 2 * x));
        auto ref = plan_.weights(s < f.altLength / 2 ? f.baseStart : f.baseStart + f.mainLength);
        std::array<float, 16> out{};
        for (std::size_t i = 0; i < 16; ++i)
          out[i] = ref[i] + ((i == static_cast<std::size_t>(own->second) ? 1.0f : 0.0f) - ref[i]) * k;
        return out;
      }
  return plan_.weights(s);
}

Vec3f WorldModel::biomeColor(Biome b, const Ground& g, float x, float z, float slope, float footprint,
                             Surface& s) const {
  GroundPoint p{x, z};
  float m = 0.5f + 0.5f * grad(p / 37, seed_ + 901);
  float L = waterLevel_.value_or(-10000);
  float hw = g.h - L;
  switch (b) {
    case Biome::coast:
      s = {1, 0};
      if (hw < -1.5f) return lin(0x2A9AA8);
      if (hw < 0.5f) return lin(0xF4F1E6);
      if (hw < 1.2f) return lin(0xD8BE8A);
      if (hw < 4.5f + 2 * m) return lin(0xF2DDA8);
      s = {0.5f, 0};
      if (slope > 0.45f) return mix3(lin(0xB49A7A), lin(0x8E7A62), m);
      {
        float t = ss(0.05f, 0.5f, g.sea);
        s = {0.9f * t, 0};
        return mix3(mix3(lin(0x78B852), lin(0xA9C062), m), lin(0xD9CC8E), 0.7f * t);
      }
    case Biome::village: {
      s = {0.5f, 0};
      if (hw < 1.2f) return lin(0xBFAE82);
      if (slope > 0.55f) return lin(0x8E8A7C);
      Vec3f fc = fieldColor(x, z, m, footprint, s);
      if (land_)
        if (auto v = land_->village(p)) {
          float w = (1 - ss(0.8f, 1.0f, v->t)) * (1 - ss(38, 60, g.roadDist));
          s = {s.dry * (1 - w), s.cover * (1 - w)};
          return mix3(fc, mix3(lin(0x68A045), lin(0x84B655), m), w);
        }
      return fc;
    }
    case Biome::forest:
      s = {0.5f, 0};
      if (hw < 1.2f) return lin(0x9C9070);
      if (slope > 0.55f) return lin(0x6E6A5E);
      s = {0, 1};
      return mix3(lin(0x2F6531), lin(0x4D8A3E), m);
    case Biome::desert:
      s = {0.5f, 0};
      if (slope > 0.32f) return band(g.h / 9 + 0.6f * m);
      s = {0.85f, 0};
      return mix3(lin(0xE8B36A), lin(0xDB9A56), m);
    case Biome::alpine:
      s = {-1, 0};
      if (g.h > snowline_ + 60 * (m - 0.5f) && slope < 0.62f) return lin(0xF2F6FA);
      s = {0.5f, 0};
      if (slope > 0.5f) return mix3(lin(0x7E7A76), lin(0x5E5A58), m);
      if (hw < 1.2f) return lin(0x8A9070);
      s = {0, 0};
      return mix3(lin(0x6FA548), lin(0x9DC15E), m);
    case Biome::snow:
      if (slope > 0.58f) {
        s = {0.5f, 0};
        return mix3(lin(0x5D5F66), lin(0x40424A), m);
      }
      s = {-1, 0};
      return mix3(lin(0xF4F8FC), lin(0xD6E4F4), 0.7f * m);
    case Biome::city: {
      float fi = std::floor(x / 60), fj = std::floor(z / 60);
      auto i = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::clamp(fi, -2.0e9f, 2.0e9f)));
      auto j = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::clamp(fj, -2.0e9f, 2.0e9f)));
      std::uint32_t h = (i * 0x8DA6B343u) ^ (j * 0xD8163841u) ^ (seed_ * 0xCB1AB31Fu + 0xF7857F9Bu);
      h ^= h >> 13;
      h *= 0x5BD1E995u;
      h ^= h >> 15;
      std::uint32_t r = h % 10;
      if (r <= 1) {
        s = {0, 0};
        return mix3(lin(0x5FA04C), lin(0x76B35C), m);
      }
      s = {0.5f, -1};
      return r > 3 ? mix3(lin(0x6E7078), lin(0x8D8F96), m) : lin(0xB3AA9C);
    }
    case Biome::grid:
      s = {0.5f, -1};
      return lin(0x12061F);
    case Biome::mars: {
      s = {0.5f, 0};
      if (slope > 0.4f) return mix3(lin(0x5A3426), lin(0x7A4A34), m);
      float v = 0.5f + 0.5f * Noise::fbm(x / 60, z / 60, seed_ + 71, 2);
      return mix3(mix3(lin(0x9E4E2A), lin(0xB8623A), m), mix3(lin(0xD08A5A), lin(0xC47A48), m), 0.7f * v);
    }
  }
  return {};
}

void WorldModel::cityGround(const Ground& g, GroundPoint p, Vec3f& c, Surface& s) const {
  const CityWorld& city = *city_;
  float m2 = 0.5f + 0.5f * grad(p / 23, seed_ + 311);
  auto street = city.streets.nearest(p, 14);
  bool inPark = !city.parkland.polys.empty() && city.parkland.first(p).has_value();
  if (street && street->dist < street->halfWidth) {
    c = mix3(lin(0x44464C), lin(0x4E5057), m2);
    s = {0.5f, -1};
  } else if (city.greens.first(p) || city.islands.first(p) || inPark) {
    c = mix3(lin(0x5B9C47), lin(0x79B85B), m2);
    s = {0, 0};
    if (inPark) {
      float pn = 0.5f + 0.5f * grad(p / 61, seed_ + 523);
      c = mix3(lin(0x6C9845), lin(0x9A9A5A), 0.7f * m2 + 0.3f * pn);
      float dp = 0.08f + 0.1f * pn;
      if (pn > 0.62f) {
        float f = std::min(0.75f, 4 * (pn - 0.62f));
        c = mix3(c, lin(0x8A6238), f);
        s = {dp + (0.3f - dp) * f, 0.6f * f};
      } else {
        s = {dp, 0};
      }
    }
  } else if ((street && street->dist < street->halfWidth + 2.6f) || !city.houseGround.contains(p) ||
             city.paved.first(p) || !city.gardens.first(p)) {
    c = mix3(lin(0x9A968E), lin(0xB3AFA6), m2);
    s = {0.5f, -1};
    if (street && street->dist < street->halfWidth + 0.6f) c = mix3(c, lin(0xC8C4BA), 0.5f);
  } else {
    float gn = 0.5f + 0.5f * grad(p / 7, seed_ + 977);
    c = mix3(lin(0x4E8A3C), lin(0x7DB45A), 0.6f * m2 + 0.4f * gn);
    if (gn > 0.78f) {
      c = mix3(c, lin(0x8E8478), 0.7f);
      s = {0.35f, -0.7f};
    } else {
      s = {0, 0};
    }
  }
  bool mud = false;
  if (city.islands.first(p))
    mud = city.islands.signedDistance(p, 6) > -2.5f;
  else if (!lakes_.polys.empty())
    mud = lakes_.signedDistance(p, 10) < 4;
  if (mud) {
    c = mix3(c, lin(0x6A5F52), 0.8f);
    s = mix(s, {0.5f, 0}, 0.8f);
  }
  (void)g;
}

void WorldModel::seaAndBeach(const Ground& g, GroundPoint p, float slope, Vec3f& c, Surface& s) const {
  float L = *waterLevel_;
  float d = g.h - L;
  float m3 = 0.5f + 0.5f * grad(p / 37, seed_ + 901);
  auto rock = [&] {
    if (g.weights[3] > 0.4f)
      c = band(g.h / 7 + 0.6f * m3) * 0.85f;
    else
      c = mix3(lin(0x8D8474), lin(0x6C645A), m3);
    s = {0.5f, 0};
  };
  if (d < 0.25f && g.sea > 0.001f) {
    if (d < -0.2f) {
      float reef = d > -9 ? land_->reef(p, -fields_.sample(p).shore) : 0;
      c = seaColour(-d, reef);
    } else {
      c = lin(0xF1EEE2);
    }
    s = {1, 0};
  } else if (g.sea > 0.8f) {
    if (d < 0.9f) {
      c = lin(0x5C574E);
      s = {0.5f, 0};
    } else if (slope > 0.3f || d < 2) {
      rock();
    } else if (auto islet = land_->islet(p); islet && islet->wooded) {
      c = mix3(lin(0x4E7F3A), lin(0x6E9A48), m3);
      s = {0, 1};
    } else {
      c = mix3(lin(0x9BA25F), lin(0xB8AB7A), m3);
      s = {0.15f, 0};
    }
  } else {
    float reach = 2.7f + 1.3f * m3;
    float k = g.weights[7] + g.weights[8];
    if (slope < 0.4f && d < reach && k < 0.5f) {
      Vec3f sand = mix3(lin(0xC6AC7C), mix3(lin(0xF3E2B6), lin(0xEBD6A2), m3), ss(0.35f, 1.0f, d));
      float b = std::max(ss(reach - 0.9f, reach, d), 2 * k);
      c = mix3(sand, c, b);
      s = mix({1, 0}, s, b);
    }
  }
}

WorldModel::Look WorldModel::groundLook(const Ground& g, float x, float z, float slope,
                                        float footprint) const {
  GroundPoint p{x, z};
  Vec3f c{};
  Surface s{};
  float total = 0;
  for (float w : g.weights) total += w;
  for (std::size_t i = 0; i < 9; ++i) {
    float w = g.weights[i];
    if (!(w > 0.015f)) continue;
    Surface pair{};
    Vec3f colour = biomeColor(static_cast<Biome>(i), g, x, z, slope, footprint, pair);
    c += colour * w;
    s = {s.dry + pair.dry * w, s.cover + pair.cover * w};
  }
  if (total > 0) {
    c = c * (1 / total);
    s = {s.dry / total, s.cover / total};
  }

  if (city_ && g.roadDist > 5) {
    cityGround(g, p, c, s);
  } else if (!city_ && g.roadDist > 5 && !lakeBanks_.empty()) {
    for (std::size_t k = 0; k < lakes_.polys.size() && k < lakeBanks_.size(); ++k) {
      const auto& shore = lakeBanks_[k].shore;
      const GroundPolygon& poly = lakes_.polys[k];
      if (!shore || !poly.inBounds(p, 12)) continue;
      float e = signedEdge(poly, p);
      if (!(e < 12)) continue;
      float f = 1 - ss(2, 12, e);
      c = mix3(c, *shore, f);
      s = mix(s, {0.5f, 0}, f);
    }
  }

  if (land_ && land_->grid && !land_->coasts.empty() && waterLevel_ && g.roadDist > 8)
    seaAndBeach(g, p, slope, c, s);

  float hw = route_.riverHalfWidth;
  if (hw > 0) {
    float f = 1 - ss(hw - 3, hw + 1, riverDist(p));
    c = mix3(c, lin(0x6A5F52), f);
    s = mix(s, {0.5f, 0}, f);
  }

  float lum = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
  float verge = 0;
  if (groundTextured_ && !blocks_) {
    c = groundTint_.value_or(Vec3f{1, 1, 1}) * (0.72f + 0.56f * std::min(1.0f, 4 * lum));
  } else {
    if (groundTint_) c = mix3(c, *groundTint_ * (0.6f + 0.8f * std::min(1.5f, lum / 0.2f)), 0.8f);
    verge = groundTextured_ ? 0 : 1 - ss(6.2f, 8.2f, g.roadDist);
  }

  Biome dom = dominant(g.weights);
  bool aboveSnow = g.h > snowline_;
  Surface shoulder{0, -0.5f};
  switch (dom) {
    case Biome::coast:
      shoulder = {0.6f, -0.5f};
      break;
    case Biome::desert:
      shoulder = {0.8f, -0.5f};
      break;
    case Biome::alpine:
      shoulder = aboveSnow ? Surface{-1, 0} : Surface{0, -0.5f};
      break;
    case Biome::snow:
      shoulder = {-1, 0};
      break;
    case Biome::city:
    case Biome::grid:
      shoulder = {0.5f, -1};
      break;
    case Biome::mars:
      shoulder = {0.5f, -0.5f};
      break;
    default:
      break;
  }
  if (verge > 0) {
    c = mix3(c, vergeColor(dom, aboveSnow), verge);
    s = mix(s, shoulder, verge);
  }

  float r = 1 - ss(4.2f, 5.6f, g.roadDist);
  if (r > 0) {
    RoadSurface kind = RoadSurface::tarmac;
    if (land_ && surfaces_ && !land_->inTunnel(p, 9)) {
      bool deck =
          std::any_of(route_.crossings.begin(), route_.crossings.end(), [&](const RouteMap::Crossing& x) {
            float rise = x.highHeight - x.lowHeight;
            return rise > 4.5f && (p - x.point).length() < 0.9f * std::clamp(1.6f * rise, 42.0f, 320.0f) &&
                   g.h > x.lowHeight + 2.5f;
          });
      kind = deck ? RoadSurface::concrete : surfaces_->kind(p);
    }
    c = mix3(c, roadTint_ ? *roadTint_ : roadColor(kind, dom), r);
    if (!groundTextured_) s = mix(s, shoulder, r);
  }
  return {c, s};
}

}  // namespace tavik
