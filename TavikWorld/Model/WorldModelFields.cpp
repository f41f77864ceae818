// Farmland worked out on demand: a warped cellular pattern of 330 m blocks,
// each cut into plots along its own direction, with a crop, a row direction
// and a boundary that is a hedge, a track or an open edge; and the colour of
// a point of farmland, every stripe box-filtered over the ground footprint of
// one picture element so distant fields fade to their mean.
#include <algorithm>
#include <cmath>

#include "TavikWorld/Model/WorldModel.h"
#include "TavikWorld/Shared/Noise.h"

namespace tavik {
namespace {

using Crop = WorldModel::Crop;

constexpr float pi = 3.14159265358979323846f;

std::uint32_t fmix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

float frac16(std::uint32_t h) {
  return static_cast<float>(h & 0xFFFF) / 65536;
}

float G(GroundPoint v, std::uint32_t s) {
  return Noise::gradient(v.x, v.z, s);
}

std::uint32_t H(std::int32_t x, std::int32_t z, std::uint32_t s) {
  return Noise::hash(x, z, s);
}

float smooth(float k) {
  k = std::clamp(k, 0.0f, 1.0f);
  return k * k * (3 - 2 * k);
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

Vec3f lerp(Vec3f a, Vec3f b, float t) {
  return a + (b - a) * t;
}

Vec3f lin(std::uint32_t rgb) {
  return Atmosphere::lin(rgb, 1);
}

// A coordinate as a 32-bit integer; far outside any map it saturates.
std::int32_t toInt(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<std::int32_t>(std::clamp(v, -2.0e9f, 2.0e9f));
}

Crop cropFor(TerrainWorld::Flavour flavour, bool grass, float r) {
  using F = TerrainWorld::Flavour;
  if (flavour == F::alpine) {
    if (r < 0.6f) return Crop::pasture;
    if (r < 0.88f) return Crop::hay;
    if (r < 0.95f) return Crop::greenCrop;
    return Crop::ploughed;
  }
  if (flavour == F::mediterranean) {
    if (grass) return r < 0.6f ? Crop::pasture : Crop::hay;
    if (r < 0.2f) return Crop::vineyard;
    if (r < 0.32f) return Crop::olives;
    if (r < 0.52f) return Crop::wheat;
    if (r < 0.64f) return Crop::ploughed;
    if (r < 0.745f) return Crop::sunflowers;
    if (r < 0.76f) return Crop::lavender;
    if (r < 0.9f) return Crop::pasture;
    return Crop::hay;
  }
  if (grass) {
    if (r < 0.7f) return Crop::pasture;
    if (r < 0.92f) return Crop::hay;
    return Crop::greenCrop;
  }
  if (r < 0.24f) return Crop::wheat;
  if (r < 0.38f) return Crop::barley;
  if (r < 0.52f) return Crop::ploughed;
  if (r < 0.68f) return Crop::greenCrop;
  if (r < 0.75f) return Crop::rapeseed;
  if (r < 0.9f) return Crop::pasture;
  return Crop::hay;
}

}  // namespace

WorldModel::FieldFrame WorldModel::fieldFrame(GroundPoint p) const {
  if (land_)
    return {p + GroundPoint{static_cast<float>(route_.centre.x), static_cast<float>(route_.centre.y)},
            186431294u, 186426853u};
  return {p, seed_ + 4441u, seed_};
}

WorldModel::FieldPlot WorldModel::fieldPlot(float x, float z) const {
  GroundPoint p{x, z};
  return fieldPlot(p, fieldFrame(p).w);
}

WorldModel::FieldPlot WorldModel::fieldPlot(GroundPoint p, GroundPoint w) const {
  std::uint32_t S = fieldFrame(p).S;
  GroundPoint q = w + GroundPoint{G(w / 260, S), G(w / 260 + GroundPoint{17.3f, -4.1f}, S + 2)} * 16 +
                  GroundPoint{G(w / 70, S + 1), G(w / 70 + GroundPoint{-9.2f, 3.3f}, S + 3)} * 3;
  std::int32_t cx = toInt(std::floor(q.x / 330)), cz = toInt(std::floor(q.z / 330));
  float d1 = std::numeric_limits<float>::infinity(), d2 = d1;
  GroundPoint f1, f2;
  std::uint32_t h1 = 0, h2 = 0;
  for (std::int32_t dz = -1; dz <= 1; ++dz)
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      std::uint32_t h = H(cx + dx, cz + dz, S + 5);
      GroundPoint f{
          330 * (static_cast<float>(cx + dx) + 0.1f + 0.8f * static_cast<float>(h & 0xFFFF) / 65536),
          330 * (static_cast<float>(cz + dz) + 0.1f + 0.8f * static_cast<float>(h >> 16) / 65536)};
      float d = (q - f).dot(q - f);
      if (d < d1) {
        d2 = d1, f2 = f1, h2 = h1;
        d1 = d, f1 = f, h1 = h;
      } else if (d < d2) {
        d2 = d, f2 = f, h2 = h;
      }
    }
  float e = (d2 - d1) / (2 * std::max(1.0f, (f1 - f2).length()));
  std::uint32_t E = fmix(
      H(static_cast<std::int32_t>(std::min(h1, h2)), static_cast<std::int32_t>(std::max(h1, h2)), S + 6));
  float theta = static_cast<float>((h1 >> 8) & 0xFF) * pi / 256;
  GroundPoint r = q - f1;
  float u = r.x * std::cos(theta) + r.z * std::sin(theta);
  float v = -r.x * std::sin(theta) + r.z * std::cos(theta);

  GroundPoint lo{-330, -330}, hi{330, 330};
  std::uint32_t m = h1;
  for (std::uint32_t k = 0; k <= 6; ++k) {
    GroundPoint size = hi - lo;
    float L = std::max(size.x, size.z);
    if (L < 120) break;
    std::uint32_t g = fmix(S ^ (k * 0x27D4EB2Fu) ^ m);
    if (L < 290 && (g & 3) == 0) break;
    float t = 0.32f + 0.36f * static_cast<float>((g >> 16) & 0xFF) / 255;
    bool alongU = size.x > 1.3f * size.z ? true : size.z > 1.3f * size.x ? false : (g & 0x100) != 0;
    m *= 0x9E3779B1u;
    if (alongU) {
      float c = lo.x + t * size.x;
      if (c > u)
        hi.x = c, m += 1;
      else
        lo.x = c, m += 2;
    } else {
      float c = lo.z + t * size.z;
      if (c > v)
        hi.z = c, m += 3;
      else
        lo.z = c, m += 4;
    }
  }
  bool inner = false;
  auto side = [&](bool cut, float dist, std::int32_t key) {
    if (cut && dist < e) e = dist, E = fmix(H(static_cast<std::int32_t>(h1), key, S + 8)), inner = true;
  };
  side(lo.x > -330, u - lo.x, toInt(std::trunc(8 * lo.x)));
  side(hi.x < 330, hi.x - u, toInt(std::trunc(8 * hi.x)));
  side(lo.z > -330, v - lo.z, toInt(std::trunc(8 * lo.z)) + 1048576);
  side(hi.z < 330, hi.z - v, toInt(std::trunc(8 * hi.z)) + 1048576);

  FieldPlot plot;
  plot.id = fmix(m ^ S);
  float a = G(w / 1100, S + 10);
  float b = G({(1.6f * w.x - 1.2f * w.z) / 1100 + 3.1f, (1.2f * w.x + 1.6f * w.z) / 1100 - 1.7f}, S + 111);
  float k = 2 * ((0.5f * a + 0.25f * b) / 0.75f - 0.05f);
  float pWood = 0.05f + 0.4f * smooth(k);
  if (pWood > frac16(fmix(plot.id ^ 0xB5297A4Du))) {
    plot.crop = Crop::wood;
  } else {
    float rr = frac16(fmix(plot.id ^ 0x68E31DA4u));
    bool grass = fmix(h1) % 3 == 0;
    auto flavour = land_ ? land_->flavour(p) : TerrainWorld::Flavour::temperate;
    plot.crop = cropFor(flavour, grass, rr);
  }
  plot.edge = e;
  plot.track = E % 7 == 0;
  plot.hedge = !plot.track && ((E >> 8) % 100) < (inner ? 55u : 88u);
  plot.rows = (plot.id & 0x10000) ? GroundPoint{-std::sin(theta), std::cos(theta)}
                                  : GroundPoint{std::cos(theta), std::sin(theta)};
  return plot;
}

Vec3f WorldModel::fieldColor(float x, float z, float n, float footprint, Surface& surface) const {
  GroundPoint p{x, z};
  FieldFrame frame = fieldFrame(p);
  GroundPoint w = frame.w;
  std::uint32_t C = frame.C;
  FieldPlot plot = fieldPlot(p, w);
  float t = 0.5f + 0.5f * G(w / 23, C + 12);
  float across = w.z * plot.rows.x - w.x * plot.rows.z;
  float fw = std::max(0.35f, footprint);
  auto cover = [&](float d, float R) {
    return std::max(0.0f, std::min(d + fw / 2, R) - std::max(d - fw / 2, -R)) / fw;
  };
  auto stripe = [&](float P, float R) {
    float dr = std::abs(across / P - std::round(across / P)) * P;
    float k = (footprint - 0.4f * P) / (0.6f * P);
    return lerp(cover(dr, R), 2 * R / P, smooth(k));
  };
  auto tramlines = [&](Vec3f c) {
    float d24 = std::abs(across / 24 - std::round(across / 24)) * 24;
    return lerp(c, lin(0x9C9050), 0.8f * cover(std::abs(d24 - 0.9f), 0.25f));
  };
  Vec3f colour;
  Surface s;
  bool headland = true;
  switch (plot.crop) {
    case Crop::pasture:
      colour = lerp(lin(0x68A045), lin(0x84B655), t);
      headland = false;
      break;
    case Crop::hay:
      colour = lerp(lin(0xA6BE60), lin(0xB9C872), t) * (1 - 0.1f * stripe(8, 2));
      s = {0.08f, 0};
      break;
    case Crop::wheat:
      colour = tramlines(lerp(lin(0xD6B95A), lin(0xE0C66C), t) * (1 - 0.05f * stripe(2.4f, 0.5f)));
      s = {0.18f, 0};
      break;
    case Crop::barley:
      colour = tramlines(lerp(lin(0xCDBC7A), lin(0xD8C88A), t) * (1 - 0.05f * stripe(2.4f, 0.5f)));
      s = {0.18f, 0};
      break;
    case Crop::ploughed:
      colour = lerp(lin(0x84654A), lin(0x987656), t) * (1 - 0.14f * stripe(1.8f, 0.4f));
      s = {0.5f, 0};
      break;
    case Crop::greenCrop:
      colour = lerp(lerp(lin(0x7CAC4A), lin(0x8DBA55), t), lin(0x8C7356), 0.3f * (1 - stripe(1.2f, 0.35f)));
      s = {0.1f, 0};
      break;
    case Crop::rapeseed:
      colour = lerp(lin(0xE2CF44), lin(0xEAD95C), t);
      s = {0.12f, 0};
      break;
    case Crop::vineyard:
      colour = lerp(lin(0xA88B64), lin(0x5C7C35), stripe(2.6f, 0.5f));
      s = {0.38f, 0};
      break;
    case Crop::olives:
      colour = lerp(lin(0xB2AE76), lin(0xBFB884), t);
      s = {0.3f, 0};
      headland = false;
      break;
    case Crop::sunflowers:
      colour = lerp(lerp(lin(0xD9A92E), lin(0xE4BC3E), t), lin(0x6E7A34), 0.35f * (1 - stripe(1.4f, 0.45f)));
      s = {0.2f, 0};
      break;
    case Crop::lavender:
      colour = lerp(lin(0x8C8A62), lin(0x7656B6), stripe(1.6f, 0.45f));
      s = {0.3f, 0};
      break;
    case Crop::wood: {
      float fine = 0.5f + 0.5f * G(w / 7, C + 13);
      colour = lerp(lin(0x35602A), lin(0x4A7A37), lerp(fine, t, smooth((footprint - 3) / 7)));
      s = {0, 1};
      headland = false;
      break;
    }
  }
  colour = colour * ((0.96f + 0.08f * n) * (0.93f + 0.14f * static_cast<float>(plot.id >> 24) / 255));
  auto toward = [&](Surface to, float c) { s = {lerp(s.dry, to.dry, c), lerp(s.cover, to.cover, c)}; };
  if (headland) {
    float c = cover(plot.edge, 3);
    colour = lerp(colour, lin(0x86AE58), c);
    toward({0, 0}, c);
  }
  if (plot.track) {
    float outer = cover(plot.edge, 1.7f), inner = cover(plot.edge, 0.35f), ruts = outer - inner;
    colour = lerp(lerp(colour, lin(0xC0AA80), ruts), lin(0x8DB05C), inner);
    toward({0, -0.5f}, ruts);
    toward({0, 0}, inner);
  } else if (plot.hedge && plot.crop != Crop::wood) {
    float R = 1.5f + 0.6f * G(w / 9, C + 14);
    float c = cover(plot.edge, R);
    colour = lerp(colour, lerp(lin(0x3A6629), lin(0x4F7E36), t), c);
    toward({0, 1}, c);
  } else {
    float c = 0.7f * cover(plot.edge, 0.6f);
    colour = lerp(colour, lin(0x92B566), c);
    toward({0, 0}, c);
  }
  surface = s;
  return colour;
}

}  // namespace tavik
