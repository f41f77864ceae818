#include "Tavik_Zaza/OSM/OSMWater.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/OSMNames.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

using Points = OSMWater::Points;

namespace {

double shoelace(const Points& ring) {
  double sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Point2& a = ring[i];
    const Point2& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

bool overlaps(const Geo2::Bounds& b, Point2 lo, Point2 hi) {
  return lo.x < b.hi.x && hi.x > b.lo.x && lo.y < b.hi.y && hi.y > b.lo.y;
}

bool evenOdd(const Points& ring, Point2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Point2& a = ring[i];
    const Point2& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

bool insideBoxAndRing(const Points& ring, const Geo2::Bounds& b, Point2 p) {
  return p.x >= b.lo.x && p.x <= b.hi.x && p.y >= b.lo.y && p.y <= b.hi.y && evenOdd(ring, p);
}

double tenth(double v) {
  return std::round(v * 10) / 10;
}

// Open pieces of coastline chained into rings along the rectangle's edge.
std::vector<Points> chain(const std::vector<Points>& pieces, const OSMWater::Edge& edge) {
  const double P = edge.perimeter();
  const double corners[] = {0, edge.w(), edge.w() + edge.h(), 2 * edge.w() + edge.h()};
  std::vector<double> starts;
  for (const auto& piece : pieces) starts.push_back(edge.position(piece.front()));
  std::vector<bool> used(pieces.size(), false);
  std::vector<Points> rings;
  for (std::size_t s = 0; s < pieces.size(); ++s) {
    if (used[s]) continue;
    Points ring;
    std::size_t current = s;
    for (std::size_t count = 1;; ++count) {
      used[current] = true;
      ring.insert(ring.end(), pieces[current].begin(), pieces[current].end());
      const double t = edge.position(pieces[current].back());
      std::size_t next = 0;
      double m = std::numeric_limits<double>::infinity();
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        double d = starts[k] - t;
        if (d < -1e-6) d += P;
        if (d < m) m = d, next = k;
      }
      std::vector<double> passed;
      for (double corner : corners) {
        double c = corner - t;
        if (c < 0) c += P;
        if (c > 1e-6 && c < m) passed.push_back(c);
      }
      std::sort(passed.begin(), passed.end());
      for (double c : passed) ring.push_back(edge.point(t + c));
      if (next == s || used[next] || count >= pieces.size() + 1) break;
      current = next;
    }
    if (ring.size() > 2) rings.push_back(std::move(ring));
  }
  return rings;
}

std::vector<Point2> routeSamples(const std::vector<Points>& routes) {
  std::vector<Point2> out;
  for (const auto& r : routes) {
    std::size_t k = r.size() < 200 ? 1 : r.size() / 200;
    for (std::size_t i = 0; i < r.size(); i += k) out.push_back(r[i]);
  }
  return out;
}

bool neverALake(const OSMTags& tags) {
  static const std::vector<std::string_view> kinds = {"river", "canal",     "stream",     "ditch",  "drain",
                                                      "lock",  "fish_pass", "wastewater", "rapids", "moat"};
  auto water = tags.find("water");
  if (water != tags.end() && std::find(kinds.begin(), kinds.end(), water->second) != kinds.end()) return true;
  auto waterway = tags.find("waterway");
  return waterway != tags.end() && waterway->second == "riverbank";
}

bool holdsAny(const Points& ring, const std::vector<Point2>& points) {
  auto b = Geo2::bounds(ring);
  return std::any_of(points.begin(), points.end(), [&](Point2 p) { return insideBoxAndRing(ring, b, p); });
}

double perimeter(const Points& ring) {
  double l = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) l += plane::distance(ring[i], ring[(i + 1) % ring.size()]);
  return l;
}

// Shore points within 16 m of the road moved out to 16.5 m; nothing when none moved.
std::optional<Points> clearOfRoad(const Points& ring, const SegmentIndex& route) {
  Points closed = ring;
  closed.push_back(ring.front());
  Points dense = Geo2::densify(closed, 3);
  dense.pop_back();
  bool moved = false;
  for (auto& p : dense) {
    auto near = route.nearest(p, 16);
    if (!near) continue;
    Point2 away = p - near->point;
    double l = plane::norm(away);
    Point2 dir = l > 1e-6 ? away * (1 / l) : Point2{-near->direction.y, near->direction.x};
    p = near->point + dir * 16.5;
    moved = true;
  }
  if (!moved) return std::nullopt;
  return dense;
}

std::optional<double> waterLevel(const Points& ring, const OSMScenery::Ground& ground) {
  const std::size_t s = ring.size() < 65 ? 1 : ring.size() / 64;
  double low = std::numeric_limits<double>::infinity(), high = -low;
  bool found = false;
  for (std::size_t i = 0; ground && i < ring.size(); i += s)
    if (auto g = ground(ring[i])) low = std::min(low, *g), high = std::max(high, *g), found = true;
  if (!found) return 0.0;
  if (high - low > 9) return std::nullopt;
  return low - 1.5;
}

struct Candidate {
  MapFile::Lake lake;
  double score;
};

std::optional<Candidate> lakeOf(const OSMWorld::Area& area, Points ring, const std::vector<Point2>& waterways,
                                const std::vector<Point2>& routePoints, const SegmentIndex& route, Point2 lo,
                                Point2 hi, const OSMScenery::Ground& ground) {
  if (ring.size() <= 2) return std::nullopt;
  const double A = std::fabs(shoelace(ring)) / 2;
  if (A < 350 || !overlaps(Geo2::bounds(ring), lo, hi)) return std::nullopt;
  const double L = perimeter(ring);
  const double width = L > 1 ? 2 * A / L : 2 * A;
  if (width < 45 && holdsAny(ring, waterways)) return std::nullopt;
  if (holdsAny(ring, routePoints)) return std::nullopt;

  ring = Geo2::simplifyRing(ring, A > 200000 ? 4.0 : 1.5);
  auto b = Geo2::bounds(ring);
  if (b.lo.x < lo.x || b.lo.y < lo.y || b.hi.x > hi.x || b.hi.y > hi.y) {
    ring = Geo2::anticlockwise(Geo2::clipRing(ring, lo, hi));
    if (ring.size() <= 2 || Geo2::area(ring) < 350) return std::nullopt;
  }
  if (auto moved = clearOfRoad(ring, route)) {
    ring = Geo2::anticlockwise(Geo2::simplifyRing(*moved, 0.8));
    if (ring.size() <= 2 || Geo2::area(ring) < 0.35 * A) return std::nullopt;
  } else {
    ring = Geo2::anticlockwise(ring);
  }
  if (ring.size() > 4000) ring = Geo2::anticlockwise(Geo2::simplifyRing(ring, 12));
  if (ring.size() < 3 || ring.size() > 20000) return std::nullopt;
  auto level = waterLevel(ring, ground);
  if (!level) return std::nullopt;

  auto nameTag = area.tags.find("name:en");
  if (nameTag == area.tags.end()) nameTag = area.tags.find("name");
  auto name = OSMNames::label(
      nameTag == area.tags.end() ? std::nullopt : std::optional<std::string_view>(nameTag->second), 48);
  std::optional<double> bank, depth;
  if (A > 150000)
    bank = 14, depth = 3.0;
  else if (A > 20000)
    bank = 10, depth = 1.8;
  Points rounded;
  for (auto p : ring) rounded.push_back({tenth(p.x), tenth(p.y)});
  auto lake = OSMScenery::Parts::lake(name, rounded, tenth(*level), bank, depth);
  if (!lake) return std::nullopt;
  auto near = route.nearest(Geo2::centroid(ring), 5000);
  const double d = near ? near->distance : 5000;
  return Candidate{std::move(*lake), A / (d / 400 + 1)};
}

}  // namespace

double OSMWater::Edge::position(Point2 p) const {
  const double d[] = {std::fabs(p.y - hi.y), std::fabs(p.x - hi.x), std::fabs(p.y - lo.y),
                      std::fabs(p.x - lo.x)};
  std::size_t k = 0;
  for (std::size_t i = 1; i < 4; ++i)
    if (d[i] < d[k]) k = i;
  switch (k) {
    case 0:
      return std::clamp(p.x - lo.x, 0.0, w());
    case 1:
      return w() + std::clamp(hi.y - p.y, 0.0, h());
    case 2:
      return w() + h() + std::clamp(hi.x - p.x, 0.0, w());
    default:
      return 2 * w() + h() + std::clamp(p.y - lo.y, 0.0, h());
  }
}

Point2 OSMWater::Edge::point(double s) const {
  s = std::fmod(s, perimeter());
  if (s < 0) s += perimeter();
  if (s < w()) return {lo.x + s, hi.y};
  if (s < w() + h()) return {hi.x, hi.y - (s - w())};
  if (s < 2 * w() + h()) return {hi.x - (s - w() - h()), lo.y};
  return {lo.x, lo.y + (s - 2 * w() - h())};
}

std::vector<Points> OSMWater::coasts(const OSMWorld& world, Point2 lo, Point2 hi,
                                     const std::vector<Points>& routes, std::size_t limit) {
  if (world.coastline.empty()) return {};
  const Edge edge{lo, hi};
  std::vector<Points> islands, pieces;
  for (const auto& way : world.coastline) {
    if (way.size() < 2) continue;
    auto b = Geo2::bounds(way);
    if (!overlaps(b, lo, hi)) continue;
    const bool inside = lo.x < b.lo.x && b.hi.x < hi.x && lo.y < b.lo.y && b.hi.y < hi.y;
    if (plane::distance(way.front(), way.back()) < 1 && inside) {
      if (way.size() == 2) continue;
      if (shoelace(way) / 2 < 0) islands.emplace_back(way.begin(), way.end() - 1);
      continue;
    }
    for (auto piece : Geo2::clip(way, lo, hi)) {
      if (piece.empty()) continue;
      piece.front() = edge.snap(piece.front());
      piece.back() = edge.snap(piece.back());
      pieces.push_back(std::move(piece));
    }
  }
  std::vector<Points> rings = islands;
  for (auto& r : chain(pieces, edge)) rings.push_back(std::move(r));
  std::vector<std::pair<Points, double>> kept;
  for (const auto& r : rings) {
    auto ring = Geo2::anticlockwise(Geo2::simplifyRing(r, 4));
    double area = std::fabs(shoelace(ring) / 2);
    if (ring.size() > 2 && area > 2000) kept.emplace_back(std::move(ring), area);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (kept.size() > limit) kept.resize(limit);
  std::vector<Points> out;
  for (auto& k : kept) out.push_back(std::move(k.first));

  auto samples = routeSamples(routes);
  if (samples.empty()) return out;
  std::size_t onLand = 0;
  for (auto p : samples)
    if (std::any_of(out.begin(), out.end(), [&](const Points& ring) { return Geo2::contains(ring, p); }))
      ++onLand;
  if (0.8 * static_cast<double>(samples.size()) > static_cast<double>(onLand)) return {};
  return out;
}

std::vector<MapFile::Lake> OSMWater::lakes(const OSMWorld& world, const SegmentIndex& route,
                                           const std::vector<Points>& routes, Point2 lo, Point2 hi,
                                           const OSMScenery::Ground& ground, std::size_t limit) {
  std::vector<Point2> routePoints, waterways;
  for (const auto& r : routes) {
    auto dense = Geo2::densify(r, 3);
    routePoints.insert(routePoints.end(), dense.begin(), dense.end());
  }
  for (const auto& line : world.waterways)
    waterways.insert(waterways.end(), line.pts.begin(), line.pts.end());
  std::vector<Candidate> found;
  for (const auto& area : world.areas) {
    if (area.kind != OSMWorld::AreaKind::water || neverALake(area.tags)) continue;
    for (const auto& ring : area.outers)
      if (auto c = lakeOf(area, ring, waterways, routePoints, route, lo, hi, ground))
        found.push_back(std::move(*c));
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.score > b.score; });
  std::vector<MapFile::Lake> out;
  for (std::size_t i = 0; i < found.size() && i < limit; ++i) out.push_back(std::move(found[i].lake));
  return out;
}

}  // namespace tavik
