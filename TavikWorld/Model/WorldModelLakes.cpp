// The lakes of a world: outlines and banks from the city, the terrain or the
// design; levels from the terrain or probed from the ground around each
// lake; lakes under a bridge of the route lowered and marked deep.
#include <algorithm>
#include <cmath>
#include <limits>

#include "TavikWorld/Model/WorldModel.h"

namespace tavik {
namespace {

float sstepf(float e0, float e1, float x) {
  float t = (x - e0) / (e1 - e0);
  if (!(t > 0)) return 0;
  t = std::min(t, 1.0f);
  return t * t * (3 - 2 * t);
}

bool endsWithBridge(const std::string& name) {
  constexpr std::string_view tail = " Bridge";
  return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

float ringDistance(GroundPoint v, const std::vector<GroundPoint>& ring) {
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t k = 0; k < ring.size(); ++k)
    best = std::min(best, closestOnSegment(v, ring[k], ring[(k + 1) % ring.size()]).distSq);
  return std::sqrt(best);
}

bool touches(const GroundPolygon& j, const GroundPolygon& m) {
  float t = std::max(j.hi.x - j.lo.x, j.hi.z - j.lo.z) + 2;
  if (!(j.lo.x >= m.lo.x - t && j.lo.x <= m.hi.x + t && j.lo.z >= m.lo.z - t && j.lo.z <= m.hi.z + t))
    return false;
  return std::any_of(j.pts.begin(), j.pts.end(),
                     [&](GroundPoint v) { return ringDistance(v, m.pts) < 1.5f; });
}

}  // namespace

void WorldModel::buildLakes(const RouteDesign& design) {
  if (city_) {
    lakes_ = city_->lakes;
    return;
  }
  if (land_ && !land_->lakes.empty()) {
    lakes_ = PolygonIndex(land_->lakes, 120);
    lakeBanks_ = land_->lakeInfo;
    return;
  }
  std::vector<GroundPolygon> outlines;
  for (const auto& lake : design.lakes) {
    std::vector<GroundPoint> pts;
    for (const auto& p : lake.points) pts.push_back(route_.world(p));
    outlines.emplace_back(std::move(pts), lake.name.value_or(""));
    TerrainWorld::Lake bank;
    bank.level = static_cast<float>(lake.level);
    bank.bank = static_cast<float>(lake.bank.value_or(8));
    bank.depth = static_cast<float>(lake.depth.value_or(1.2));
    if (lake.shore) bank.shore = Atmosphere::lin(*lake.shore, 1);
    lakeBanks_.push_back(bank);
  }
  lakes_ = PolygonIndex(std::move(outlines), 120);
}

float WorldModel::probeHeight(const GroundPolygon& outline) const {
  GroundPoint c = outline.centre();
  float lowest = std::numeric_limits<float>::max();
  for (GroundPoint p : {GroundPoint{outline.lo.x, c.z}, GroundPoint{outline.hi.x, c.z},
                        GroundPoint{c.x, outline.lo.z}, GroundPoint{c.x, outline.hi.z}}) {
    FieldGrid::Value v = fields_.sample(p);
    float height = v.base;
    if (auto hit = index_.nearest(p, 300)) {
      float t = sstepf(240, 300, hit->dist);
      float h1 = hit->height + (v.base - hit->height) * t;
      float d2 = hit->dist + (std::max(hit->dist, v.roadDist) - hit->dist) * t;
      height = h1 + (v.base - h1) * sstepf(30, 280, d2);
    }
    lowest = std::min(lowest, height);
  }
  return lowest;
}

void WorldModel::buildLakeLevels(const RouteDesign& design) {
  std::vector<float> levels;
  if (land_ && !land_->lakes.empty()) {
    for (const auto& info : land_->lakeInfo) levels.push_back(info.level);
  } else if (city_) {
    for (const auto& outline : lakes_.polys) levels.push_back(probeHeight(outline) - 1.4f);
  } else {
    for (std::size_t i = 0; i < lakes_.polys.size() && i < design.lakes.size(); ++i) {
      float m = probeHeight(lakes_.polys[i]);
      auto want = static_cast<float>(design.lakes[i].level * route_.relief);
      levels.push_back(std::min(m - 1.4f, std::max(want, m - 4)));
    }
  }
  if (city_) {
    std::tie(lakeLevels_, deepLakes_) = bridgedLakes(route_, design, lakes_, std::move(levels));
  } else {
    lakeLevels_ = std::move(levels);
  }
}

std::pair<std::vector<float>, std::set<std::int64_t>> WorldModel::bridgedLakes(const RouteMap& route,
                                                                               const RouteDesign& design,
                                                                               const PolygonIndex& lakes,
                                                                               std::vector<float> levels) {
  std::set<std::int64_t> deep;
  double L = route.main.length;
  const auto& xz = route.main.xz;
  const auto& h = route.main.h;
  std::size_t n = std::min(xz.size(), h.size());
  if (!(L > 0) || lakes.polys.empty() || n < 2) return {std::move(levels), deep};
  const auto& streets = design.streets;
  for (std::size_t k = 0; k < streets.size(); ++k) {
    if (!endsWithBridge(streets[k].name)) continue;
    double e = streets[k].u * L;
    double c = (k + 1 < streets.size() ? streets[k + 1].u : 1.0) * L;
    if (!(c - e > 30 && c - e < 300)) continue;
    std::set<std::int64_t> crossed;
    float lowest = std::numeric_limits<float>::max();
    for (double s = e; s <= c; s += 2) {
      double fi = std::clamp(s / 5, 0.0, static_cast<double>(n - 1));
      std::size_t i = std::min(n - 2, static_cast<std::size_t>(fi));
      auto f = static_cast<float>(fi - static_cast<double>(i));
      GroundPoint p = xz[i] + (xz[i + 1] - xz[i]) * f;
      if (auto m = lakes.first(p)) {
        crossed.insert(*m);
        lowest = std::min(lowest, h[i] + (h[i + 1] - h[i]) * f);
      }
    }
    lowest -= 5;
    if (crossed.empty()) continue;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t j = 0; j < lakes.polys.size(); ++j) {
        auto id = static_cast<std::int64_t>(j);
        if (crossed.count(id)) continue;
        for (std::int64_t m : crossed)
          if (touches(lakes.polys[j], lakes.polys[static_cast<std::size_t>(m)])) {
            crossed.insert(id);
            grew = true;
            break;
          }
      }
    }
    for (std::int64_t m : crossed)
      if (m < static_cast<std::int64_t>(levels.size())) {
        auto& level = levels[static_cast<std::size_t>(m)];
        level = std::min(level, lowest);
        deep.insert(m);
      }
  }
  return {std::move(levels), deep};
}

}  // namespace tavik
