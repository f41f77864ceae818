#include "TavikWorld/Model/FieldGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavik {
namespace {

struct RoadSample {
  GroundPoint p;
  float height = 0;
  FieldGrid::Weights weights{};
};

std::int64_t cellsOf(float span, float cell) {
  float n = std::trunc(span / cell);
  if (!(n >= 0)) return 0;
  return static_cast<std::int64_t>(std::min(n, 1.0e7f));
}

// A fork's own line blends from the main route's biome into its own over
// 500 m at each end.
FieldGrid::Weights branchWeights(const WorldPlan& plan, const CourseFork& fork, Biome own, double s) {
  double t = std::min(fork.altLength - s, s) / 500;
  RegionField::Weights ref =
      plan.weights(s < fork.altLength / 2 ? fork.baseStart : fork.baseStart + fork.mainLength);
  double k = std::clamp(t, 0.0, 1.0);
  auto b = static_cast<float>(k * k * (3 - 2 * k));
  FieldGrid::Weights out{};
  for (std::size_t i = 0; i < 16; ++i) {
    float hot = i == static_cast<std::size_t>(own) ? 1.0f : 0.0f;
    out[i] = ref[i] + (hot - ref[i]) * b;
  }
  return out;
}

std::vector<RoadSample> roadSamples(const RouteMap& route, const WorldPlan& plan, const Course& course,
                                    const std::optional<TerrainWorld>& land) {
  std::vector<RoadSample> out;
  for (const auto& l : route.lines()) {
    const RoutePolyline& line = *l.line;
    std::size_t n = std::min(line.xz.size(), line.h.size());
    if (!(line.length >= 0) || n < 2) continue;
    const CourseFork* fork = nullptr;
    for (const auto& f : course.forks)
      if (f.id == l.id) {
        fork = &f;
        break;
      }
    std::optional<Biome> own;
    if (fork)
      if (auto it = plan.branchBiome.find(fork->id); it != plan.branchBiome.end()) own = it->second;
    for (double s = 0; s <= line.length; s += 40) {
      double u = std::clamp(s / 5, 0.0, static_cast<double>(n - 1));
      std::size_t k = std::min(static_cast<std::size_t>(u), n - 2);
      auto f = static_cast<float>(u - static_cast<double>(k));
      GroundPoint p = line.xz[k] + (line.xz[k + 1] - line.xz[k]) * f;
      if (land && land->inSpan(p, 12)) continue;
      RoadSample sample{p, line.h[k] + (line.h[k + 1] - line.h[k]) * f, {}};
      sample.weights = own ? branchWeights(plan, *fork, *own, s) : plan.weights(s);
      out.push_back(sample);
    }
  }
  return out;
}

}  // namespace

std::vector<float> FieldGrid::outsideMask(const RouteMap& route, GroundPoint origin, float cell,
                                          std::int64_t w, std::int64_t h) {
  std::vector<GroundPoint> outline;
  double L = route.main.length;
  if (L >= 0)
    for (double s = 0; s <= L; s += 30) outline.push_back(route.main.position(s));
  if (!route.isLoop) {
    GroundPoint e = route.main.position(L), de = route.main.direction(L);
    GroundPoint b = route.main.position(0), db = route.main.direction(0);
    outline.push_back(e + de * 2000);
    outline.push_back(e + GroundPoint{de.z, -de.x} * 40000);
    outline.push_back(b + GroundPoint{db.z, -db.x} * 40000);
    outline.push_back(b - db * 2000);
  }
  std::vector<float> mask(static_cast<std::size_t>(w * h), 1);
  std::vector<float> xs;
  for (std::int64_t j = 0; j < h; ++j) {
    float z = static_cast<float>(j) * cell + origin.z;
    xs.clear();
    for (std::size_t k = 0; k < outline.size(); ++k) {
      GroundPoint a = outline[k];
      GroundPoint b = outline[(k + 1) % outline.size()];
      if ((a.z <= z && z < b.z) || (b.z <= z && z < a.z))
        xs.push_back(a.x + (b.x - a.x) * (z - a.z) / (b.z - a.z));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      float f0 = std::max(0.0f, std::ceil((xs[k] - origin.x) / cell));
      float f1 = std::min(static_cast<float>(w - 1), std::floor((xs[k + 1] - origin.x) / cell));
      if (!(f1 >= f0)) continue;
      for (auto i = static_cast<std::int64_t>(f0); i <= static_cast<std::int64_t>(f1); ++i)
        mask[static_cast<std::size_t>(j * w + i)] = 0;
    }
  }
  return mask;
}

FieldGrid FieldGrid::build(const RouteMap& route, const WorldPlan& plan, const Course& course,
                           const std::optional<TerrainWorld>& land) {
  FieldGrid g;
  GroundPoint lo = route.boundsLo();
  GroundPoint hi = route.boundsHi();
  g.origin = lo - GroundPoint{3000, 3000};
  g.w = std::max<std::int64_t>(2, cellsOf(hi.x + 3000 - g.origin.x, 40) + 2);
  g.h = std::max<std::int64_t>(2, cellsOf(hi.z + 3000 - g.origin.z, 40) + 2);
  auto nodes = static_cast<std::size_t>(g.w * g.h);

  std::vector<RoadSample> samples = roadSamples(route, plan, course, land);
  double sum = 0;
  std::array<double, 9> lanes{};
  for (const auto& s : samples) {
    sum += s.height;
    for (std::size_t i = 0; i < 9; ++i) lanes[i] += s.weights[i];
  }
  auto mean = static_cast<float>(samples.empty() ? 0 : sum / static_cast<double>(samples.size()));
  std::size_t dominant = 0;
  for (std::size_t i = 1; i < 9; ++i)
    if (lanes[i] > lanes[dominant]) dominant = i;
  Weights D{};
  D[dominant] = 1;

  std::int64_t bw = cellsOf(hi.x + 3000 - g.origin.x, 150) + 2;
  std::int64_t bh = cellsOf(hi.z + 3000 - g.origin.z, 150) + 2;
  std::vector<std::vector<std::int32_t>> buckets(static_cast<std::size_t>(bw * bh));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    auto bucket = [](float v, std::int64_t n) {
      float t = std::trunc(v / 150);
      if (!(t >= 0)) return std::int64_t{0};
      return std::min(n - 1, static_cast<std::int64_t>(std::min(t, 1.0e9f)));
    };
    std::int64_t bx = bucket(samples[i].p.x - g.origin.x, bw);
    std::int64_t bz = bucket(samples[i].p.z - g.origin.z, bh);
    buckets[static_cast<std::size_t>(bz * bw + bx)].push_back(static_cast<std::int32_t>(i));
  }

  std::vector<float> mask = outsideMask(route, g.origin, 40, g.w, g.h);
  g.base.assign(nodes, mean);
  g.weights.assign(nodes, D);
  g.sea.assign(nodes, 0);
  g.roadDist.assign(nodes, 1500);
  bool coasts = land && !land->coasts.empty();
  if (coasts) {
    g.shore.assign(nodes, 900);
    g.seaBed.assign(nodes, -10);
  }
  const float fadeStart = 0.65f * 1300;
  const float fadeWidth = 1300 - fadeStart;
  for (std::int64_t j = 0; j < g.h; ++j)
    for (std::int64_t i = 0; i < g.w; ++i) {
      auto node = static_cast<std::size_t>(j * g.w + i);
      GroundPoint P = g.origin + GroundPoint{40.0f * static_cast<float>(i), 40.0f * static_cast<float>(j)};
      std::int64_t bi = 40 * i / 150, bj = 40 * j / 150;
      float prior = 0.00000022f;
      float heightSum = mean * prior;
      Weights weightSum{};
      for (std::size_t k = 0; k < 16; ++k) weightSum[k] = D[k] * prior;
      float total = prior;
      float nearest = 1500;
      for (std::int64_t r = std::max<std::int64_t>(0, bj - 9); r <= std::min(bh - 1, bj + 9); ++r)
        for (std::int64_t c = std::max<std::int64_t>(0, bi - 9); c <= std::min(bw - 1, bi + 9); ++c)
          for (std::int32_t idx : buckets[static_cast<std::size_t>(r * bw + c)]) {
            const RoadSample& s = samples[static_cast<std::size_t>(idx)];
            float d = (s.p - P).length();
            if (!(d < 1300)) continue;
            float k = std::clamp((d - fadeStart) / fadeWidth, 0.0f, 1.0f);
            float q = (1 - k * k * (3 - 2 * k)) / (d * d + 3600);
            heightSum += q * s.height;
            for (std::size_t lane = 0; lane < 16; ++lane) weightSum[lane] += q * s.weights[lane];
            total += q;
            nearest = std::min(nearest, d);
          }
      g.base[node] = heightSum / total;
      for (std::size_t lane = 0; lane < 16; ++lane) g.weights[node][lane] = weightSum[lane] / total;
      g.roadDist[node] = nearest;
      g.sea[node] = g.weights[node][0] * mask[node];
      if (!land) continue;
      if (!land->regions.empty()) g.weights[node] = land->biome(P);
      if (!coasts) continue;
      g.shore[node] = land->shoreDistance(P, 900);
      // The coast factor rises out to sea; the share of sea is worked out on
      // its opposite, which falls below 0 off the coast.
      float c = -land->coastFactor(P);
      g.sea[node] = c < 0 ? std::min(1.0f, 0.35f - 1.6f * c) : 0;
      if (g.shore[node] >= 0)
        g.seaBed[node] = -2.6f;
      else
        g.seaBed[node] = land->grid ? land->relief * *land->gridHeight(P) : -10;
    }

  if (!route.river.empty()) {
    g.riverDist.assign(nodes, 1000000000.0f);
    for (std::int64_t j = 0; j < g.h; ++j)
      for (std::int64_t i = 0; i < g.w; ++i) {
        GroundPoint P = g.origin + GroundPoint{40.0f * static_cast<float>(i), 40.0f * static_cast<float>(j)};
        float& best = g.riverDist[static_cast<std::size_t>(j * g.w + i)];
        for (std::size_t k = 0; k + 1 < route.river.size(); ++k)
          best = std::min(best, std::sqrt(closestOnSegment(P, route.river[k], route.river[k + 1]).distSq));
      }
  }
  return g;
}

FieldGrid::Value FieldGrid::sample(GroundPoint p) const {
  float fx = std::min(static_cast<float>(w - 1) - 0.001f, std::max(0.0f, (p.x - origin.x) / cell));
  float fz = std::min(static_cast<float>(h - 1) - 0.001f, std::max(0.0f, (p.z - origin.z) / cell));
  // A point that is not a number samples the first node.
  if (std::isnan(fx)) fx = 0;
  if (std::isnan(fz)) fz = 0;
  auto i = static_cast<std::int64_t>(fx);
  auto j = static_cast<std::int64_t>(fz);
  float tx = fx - static_cast<float>(i);
  float tz = fz - static_cast<float>(j);
  auto k = static_cast<std::size_t>(i + j * w);
  auto uw = static_cast<std::size_t>(w);
  auto mix4 = [&](const std::vector<float>& v) {
    float top = v[k] + (v[k + 1] - v[k]) * tx;
    float bottom = v[k + uw] + (v[k + uw + 1] - v[k + uw]) * tx;
    return top + (bottom - top) * tz;
  };
  Value out;
  out.base = mix4(base);
  for (std::size_t lane = 0; lane < 16; ++lane) {
    float a = weights[k][lane], b = weights[k + 1][lane], c = weights[k + uw][lane],
          d = weights[k + uw + 1][lane];
    float top = a + (b - a) * tx;
    float bottom = c + (d - c) * tx;
    out.weights[lane] = top + (bottom - top) * tz;
  }
  out.sea = mix4(sea);
  out.roadDist = mix4(roadDist);
  out.riverDist = riverDist.empty() ? std::numeric_limits<float>::max() : mix4(riverDist);
  out.shore = shore.empty() ? 0 : mix4(shore);
  out.seaBed = shore.empty() ? -10 : mix4(seaBed);
  return out;
}

}  // namespace tavik
