// The terrain world's point queries (coast, shore, villages, regions,
// islets, tunnels and bridges) and the network roads a route leaves unridden.
#include <algorithm>
#include <cmath>

#include "TavikWorld/Terrain/TerrainWorld.h"

namespace tavik {
namespace {

double smooth(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

float smoothf(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

bool boxHolds(const TerrainWorld::Bounds& b, GroundPoint p, float pad) {
  return b.lo.x - pad <= p.x && p.x <= b.hi.x + pad && b.lo.z - pad <= p.z && p.z <= b.hi.z + pad;
}

// Eases the heights at one end of a resampled road onto the nearest point of
// the line it meets (within 6 m), fading over 150 m.
void meet(std::vector<float>& h, const std::vector<GroundPoint>& xz, const RoutePolyline& line,
          bool atStart) {
  std::size_t n = xz.size();
  GroundPoint end = atStart ? xz.front() : xz.back();
  std::optional<std::size_t> best;
  float bestSq = 36;
  for (std::size_t i = 0; i < line.xz.size() && i < line.h.size(); ++i) {
    GroundPoint d = line.xz[i] - end;
    float sq = d.dot(d);
    if (sq < bestSq) bestSq = sq, best = i;
  }
  if (!best) return;
  double delta = static_cast<double>(line.h[*best]) - (atStart ? h.front() : h.back());
  for (std::size_t i = 0; i < n; ++i) {
    double along = 5.0 * static_cast<double>(atStart ? i : n - 1 - i);
    h[i] = static_cast<float>(h[i] + (1 - smooth(along / 150)) * delta);
  }
}

}  // namespace

std::string TerrainWorld::roadKey(const std::string& a, const std::string& b) {
  return a < b ? a + "|" + b : b + "|" + a;
}

std::set<std::string> TerrainWorld::used(const RouteDesign& design) {
  std::set<std::string> keys;
  auto add = [&](const std::vector<std::string>& nodes) {
    for (std::size_t i = 1; i < nodes.size(); ++i) keys.insert(roadKey(nodes[i - 1], nodes[i]));
  };
  add(design.nodes);
  for (const auto& split : design.splits) add(split.altNodes);
  return keys;
}

std::vector<RoutePolyline> TerrainWorld::extras(const RouteDesign& design,
                                                const RoutePolyline* meeting) const {
  std::set<std::string> ridden = used(design);
  std::vector<RoutePolyline> out;
  for (const auto& road : roads) {
    if (road.pts.size() < 2 || ridden.count(roadKey(road.a, road.b))) continue;
    std::vector<double> cum{0};
    for (std::size_t i = 1; i < road.pts.size(); ++i) {
      double dx = road.pts[i].x - road.pts[i - 1].x;
      double dz = road.pts[i].z - road.pts[i - 1].z;
      cum.push_back(cum.back() + std::sqrt(dx * dx + dz * dz));
    }
    double total = cum.back();
    // Also drops a road whose length is not a number.
    if (!(total > 10)) continue;
    RoutePolyline line;
    auto n = static_cast<std::size_t>(total / 5) + 1;
    std::size_t seg = 0;
    for (std::size_t i = 0; i < n; ++i) {
      double d = std::min(total, 5.0 * static_cast<double>(i));
      while (seg + 2 < cum.size() && d > cum[seg + 1]) ++seg;
      double t = (d - cum[seg]) / std::max(0.0001, cum[seg + 1] - cum[seg]);
      const Float3& a = road.pts[seg];
      const Float3& b = road.pts[seg + 1];
      line.xz.push_back(
          {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.z + (b.z - a.z) * t)});
      line.h.push_back(static_cast<float>(a.y + (b.y - a.y) * t));
    }
    if (meeting && !meeting->xz.empty()) {
      meet(line.h, line.xz, *meeting, true);
      meet(line.h, line.xz, *meeting, false);
    }
    line.length = total;
    out.push_back(std::move(line));
  }
  return out;
}

float TerrainWorld::coastFactor(GroundPoint p) const {
  if (coasts.empty()) return 1;
  if (auto ring = coastIndex.containing(p)) {
    float reach = 500 * k;
    float d = coastIndex.nearest(p, reach, *ring).value_or(reach);
    return -smoothf(d / reach);
  }
  float reach = 450 * k;
  float d = coastIndex.nearest(p, reach).value_or(reach);
  return smoothf(d / reach);
}

float TerrainWorld::shoreDistance(GroundPoint p, float limit) const {
  if (coasts.empty()) return limit;
  if (auto ring = coastIndex.containing(p)) return coastIndex.nearest(p, limit, *ring).value_or(limit);
  return -coastIndex.nearest(p, limit).value_or(limit);
}

std::optional<TerrainWorld::VillageHit> TerrainWorld::village(GroundPoint p) const {
  std::optional<VillageHit> best;
  for (const auto& v : villages) {
    float t = (p - v.centre).length() / v.radius;
    if (t < 1 && (!best || t < best->t)) best = VillageHit{v, t};
  }
  return best;
}

bool TerrainWorld::nearVillage(GroundPoint p, float margin) const {
  return std::any_of(villages.begin(), villages.end(),
                     [&](const Village& v) { return (p - v.centre).length() < v.radius + margin; });
}

TerrainWorld::Flavour TerrainWorld::flavour(GroundPoint p) const {
  const Region* best = nullptr;
  float bestT = 0;
  for (const auto& r : regions) {
    float t = (p - r.centre).length() / r.radius;
    if (!best || t < bestT) best = &r, bestT = t;
  }
  return best && best->flavour ? *best->flavour : Flavour::mediterranean;
}

std::optional<TerrainWorld::Islet> TerrainWorld::islet(GroundPoint p) const {
  for (const auto& i : islets) {
    GroundPoint d = p - i.centre;
    if (d.dot(d) < 1.7f * i.radius * i.radius) return i;
  }
  return std::nullopt;
}

bool TerrainWorld::near(GroundPoint p, const std::vector<std::vector<GroundPoint>>& lines,
                        const std::vector<Bounds>& boxes, float r) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (line.size() < 2 || !boxHolds(boxes[i], p, r)) continue;
    for (std::size_t j = 1; j < line.size(); ++j)
      if (closestOnSegment(p, line[j - 1], line[j]).distSq < r * r) return true;
  }
  return false;
}

std::optional<TerrainWorld::LineFrame> TerrainWorld::frame(GroundPoint p,
                                                           const std::vector<std::vector<GroundPoint>>& lines,
                                                           const std::vector<Bounds>& boxes, bool strict) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (line.size() < 2 || !boxHolds(boxes[i], p, 0)) continue;
    float bestSq = 81;
    bool found = false;
    bool beyond = false;
    float along = 0;
    float total = 0;
    GroundPoint dir;
    for (std::size_t j = 1; j < line.size(); ++j) {
      GroundPoint a = line[j - 1];
      GroundPoint d = line[j] - a;
      float lenSq = d.dot(d);
      float len = std::sqrt(lenSq);
      float raw = (p - a).dot(d) / std::max(0.000001f, lenSq);
      float t = std::clamp(raw, 0.0f, 1.0f);
      GroundPoint e = a + d * t - p;
      float sq = e.dot(e);
      if (sq < bestSq) {
        bestSq = sq;
        found = true;
        along = total + t * len;
        dir = d / std::max(0.000001f, len);
        beyond = (j == 1 && raw < 0) || (j + 1 == line.size() && raw > 1);
      }
      total += len;
    }
    if (!found || (strict && beyond)) continue;
    return LineFrame{i, dir, std::min(along, total - along)};
  }
  return std::nullopt;
}

}  // namespace tavik
